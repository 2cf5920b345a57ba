# Sourced by the tools: makes sure an X display exists for Wine. When DISPLAY is unset it starts
# Xvfb on a free display; zibel_stop_display stops it (by its PID) and the prefix's wineserver.
zibel_xvfb_pid=""
zibel_start_display() {
  if [ -n "${DISPLAY:-}" ]; then return 0; fi
  local n
  for n in $(seq 90 190); do
    { [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; } && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    zibel_xvfb_pid=$!
    for _ in $(seq 1 100); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      kill -0 "$zibel_xvfb_pid" 2>/dev/null || break
      sleep 0.05
    done
    if [ -e "/tmp/.X11-unix/X$n" ]; then export DISPLAY=":$n"; return 0; fi
    zibel_xvfb_pid=""
  done
  echo "could not start Xvfb" >&2
  return 1
}
zibel_stop_display() {
  WINEPREFIX="${ZIBEL_WINEPREFIX:-$HOME/.cache/zibel/wine}" wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX="${ZIBEL_WINEPREFIX:-$HOME/.cache/zibel/wine}" wineserver -w >/dev/null 2>&1 || true
  if [ -n "$zibel_xvfb_pid" ]; then
    kill "$zibel_xvfb_pid" 2>/dev/null || true
    wait "$zibel_xvfb_pid" 2>/dev/null || true
    zibel_xvfb_pid=""
    unset DISPLAY
  fi
}
