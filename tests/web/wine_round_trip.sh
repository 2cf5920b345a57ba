#!/usr/bin/env bash
# usage: wine_round_trip.sh ZIBEL.EXE ZIBEL-PLAYER.EXE SOURCE_DIR QUIZ.TOML
#
# A player moves between the page and the Windows player: the page (made by zibel.exe html from
# the built executable) saves two typed answers; the player under Wine starts from that file,
# gets a third answer typed with real key presses, and writes the file on closing; the page loads
# the player's file and shows all three with their verdicts.
set -u
zibel=$1; player=$2; source_dir=$3; quiz=$4
here="$(cd "$(dirname "$0")" && pwd)"
if [ ! -d "$here/node_modules/puppeteer-core" ]; then
  echo "SKIP: tests/web/node_modules is missing; bash tools/install-deps.sh installs it"
  exit 77
fi
wine_run="$source_dir/cmake/wine-run.sh"
export ZIBEL_WINEPREFIX="${ZIBEL_WINEPREFIX:-$HOME/.cache/zibel/wine}-webtrip"
unset DISPLAY
. "$source_dir/tools/display.sh"
zibel_start_display || exit 1

work="$(pwd)/run"
rm -rf "$work"; mkdir -p "$work/elsewhere"
cd "$work" || exit 1
pids=()
finish() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  zibel_stop_display
}
trap finish EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
winpath() { echo "Z:$1" | tr / '\\'; }

"$wine_run" "$zibel" build "$(winpath "$quiz")" -o "$(winpath "$work/capitales.exe")" \
  --player "$(winpath "$player")" >/dev/null || fail "zibel build"
"$wine_run" "$zibel" html "$(winpath "$work/capitales.exe")" -o "$(winpath "$work/capitales.html")" \
  >/dev/null || fail "zibel html"

node "$here/round_trip.js" save "$work/capitales.html" "$work/elsewhere" || fail "the page's save"
printf 'Paris\r\nRime\r\n\r\n' >"$work/page.txt"
cmp -s "$work/elsewhere/capitales.txt" "$work/page.txt" ||
  fail "the page saved: $(od -c "$work/elsewhere/capitales.txt" | head -n 5)"

(cd "$work/elsewhere" && exec "$wine_run" "$work/capitales.exe") >/dev/null 2>&1 &
pids+=($!)
quiz_pid=$!
window=""
for _ in $(seq 1 150); do
  window=$(xdotool search --name '^Trois capitales$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || fail "no quiz window"
sleep 3   # the board takes the focus once it is shown
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key Tab Tab
xdotool type --delay 40 "Madrid"
xdotool key Return
sleep 0.5
import -window root "$work/player.png"
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH - 14)) $((Y + 11)) click 1
for _ in $(seq 1 100); do
  kill -0 "$quiz_pid" 2>/dev/null || break
  sleep 0.2
done
! kill -0 "$quiz_pid" 2>/dev/null || fail "the quiz did not end on closing"
printf 'Paris\r\nRime\r\nMadrid\r\n' >"$work/player.txt"
cmp -s "$work/elsewhere/capitales.txt" "$work/player.txt" ||
  fail "the player, started from the page's file, wrote: $(od -c "$work/elsewhere/capitales.txt" | head -n 5)"

shown=$(node "$here/round_trip.js" load "$work/capitales.html" "$work/elsewhere/capitales.txt") ||
  fail "the page's load"
want="Paris=BRAVO Rime=Quasiment Madrid=BRAVO | 2 / 3 | DEUX"
[ "$shown" = "$want" ] || fail "the page shows '$shown', want '$want'"
echo "ok: the page's file restores in the player, and the player's in the page"
