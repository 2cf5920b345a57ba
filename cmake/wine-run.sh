#!/usr/bin/env bash
# Runs one Windows program under Wine: CTest's emulator for the windows preset, and the tools' way
# of starting the player.
#
# - A private prefix (ZIBEL_WINEPREFIX, default ~/.cache/zibel/wine) is made once, under a lock,
#   with the Mono and Gecko installers off, and reused by every later run.
# - Its windows are unmanaged (X11 Driver "Managed"=N): no window manager is expected.
# - Wine's own fonts (fonts-wine) are linked into its Fonts folder, as Windows has them.
# - WINEDEBUG=-all unless the caller sets it.
# - Without a sound card, sound goes to a silent device; Direct3D draws through GDI.
# - When DISPLAY is unset, an Xvfb is started on a free display for this run only and stopped by
#   its PID afterwards, after the prefix's wineserver has gone.
# The program's exit code is passed on.
set -u
[ $# -ge 1 ] || { echo "usage: wine-run.sh PROGRAM.exe [ARGS...]" >&2; exit 2; }

# Wine maps Windows file names to Unix ones through the locale's character set: without a UTF-8
# locale, names with accents cannot be opened.
case "${LC_ALL:-${LC_CTYPE:-${LANG:-}}}" in
  *UTF-8* | *utf8* | *UTF8* | *utf-8*) ;;
  *) export LC_ALL=C.UTF-8 ;;
esac

# Without a sound card, clips play into ALSA's null device (cmake/silent-alsa.conf): Wine's media
# player then plays them as it would with a card, instead of failing to render them.
if [ -z "${ALSA_CONFIG_PATH:-}" ] && ! grep -qs '^ *[0-9]' /proc/asound/cards; then
  export ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:$(cd "$(dirname "$0")" && pwd)/silent-alsa.conf"
fi

# Direct3D draws through GDI. The X servers here (Xvfb) have only Mesa's software OpenGL, on which
# Wine 8's video renderer corrupts the heap and crashes the player within a video's first frames
# (docs/media.md). The player itself uses no Direct3D; only the media player's video window does.
export WINE_D3D_CONFIG="${WINE_D3D_CONFIG:-renderer=gdi}"

export WINEPREFIX="${ZIBEL_WINEPREFIX:-$HOME/.cache/zibel/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEARCH=win64

mkdir -p "$(dirname "$WINEPREFIX")"
(
  flock 9
  if [ ! -f "$WINEPREFIX/.zibel-ready" ]; then
    wineboot -i >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.zibel-ready"
  fi
  # Xvfb has no window manager: Wine then draws the window frames itself when its windows are
  # unmanaged, and does not wait two seconds for a manager to withdraw each closed window.
  if [ ! -f "$WINEPREFIX/.zibel-unmanaged" ]; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    # This server may have started without a display; the program must not inherit it.
    wineserver -w
    touch "$WINEPREFIX/.zibel-unmanaged"
  fi
  # Wine's own fonts (Debian's fonts-wine: Tahoma, MS Sans Serif, the System font, Marlett for the
  # title-bar buttons) are where Debian's Wine 8 does not find them ("share/wine/../fonts"), so it
  # falls back to DejaVu Sans, whose wider letters overflow labels sized for Windows' fonts. Linked
  # into the prefix's Fonts folder, they are the prefix's system fonts.
  fonts="$WINEPREFIX/drive_c/windows/Fonts"
  for font in /usr/share/wine/fonts/*; do
    [ -e "$font" ] && [ -d "$fonts" ] && [ ! -e "$fonts/${font##*/}" ] && ln -sf "$font" "$fonts/"
  done
) 9>"$WINEPREFIX.lock"

# shellcheck source=../tools/display.sh
. "$(dirname "$0")/../tools/display.sh"
zibel_start_display || exit 2

wine "$@"
rc=$?

# Only a display started here is stopped here, together with the prefix's wineserver.
[ -n "$zibel_xvfb_pid" ] && zibel_stop_display
exit $rc
