# Sourced by the tools: makes sure an X display exists for Wine. When DISPLAY is unset it starts
# Xvfb on a free display; zibel_stop_display stops it (by its PID) and the prefix's wineserver.
zibel_xvfb_pid=""
zibel_start_display() {
  if [ -n "${DISPLAY:-}" ]; then return 0; fi
  # Xvfb picks a free display itself and writes its number once it takes clients, so two tools
  # starting displays at the same moment never take the same one.
  local ready n=""
  ready=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
  zibel_xvfb_pid=$!
  for _ in $(seq 1 200); do
    n=$(tr -dc 0-9 <"$ready")
    [ -n "$n" ] && break
    kill -0 "$zibel_xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$ready"
  if [ -n "$n" ]; then
    export DISPLAY=":$n"
    return 0
  fi
  kill "$zibel_xvfb_pid" 2>/dev/null
  zibel_xvfb_pid=""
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
