# Sourced by the scripts that play quizzes under Wine with xdotool: the end-to-end tests, the web
# round trip, tools/screenshots.sh and tools/open-quiz.sh. It gives them their Wine prefix and
# display, their work folder, and starting and closing a quiz as a user does.
#
# Variables it sets: wine_run (cmake/wine-run.sh), work (the work folder), and for the last quiz
# started, quiz_pid and window (its X window). build_quiz reads zibel (zibel.exe) and player
# (zibel-player.exe). fail prints its message after zibel_fail_label (default FAIL).

wine_run="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/cmake/wine-run.sh"
# shellcheck source=display.sh
. "$(dirname "${BASH_SOURCE[0]}")/display.sh"
zibel_quiz_pids=()

fail() { echo "${zibel_fail_label:-FAIL}: $*" >&2; exit 1; }

# The Windows name of a Unix path, through Wine's drive Z:.
winpath() { echo "Z:$1" | tr / '\\'; }

# own_wine_prefix NAME: ZIBEL_WINEPREFIX with -NAME after it, and no display yet. Key presses and
# clicks go to whichever window is in front, and a private display must not meet a wineserver
# that another display's programs keep running: so the scripts that type and click have a prefix
# (its own wineserver, its own foreground window) that no other test shares.
own_wine_prefix() {
  export ZIBEL_WINEPREFIX="${ZIBEL_WINEPREFIX:-$HOME/.cache/zibel/wine}-$1"
  unset DISPLAY
}

# empty_work_folder DIR [SUBFOLDER...]: DIR made anew, with the subfolders given; $work names it.
empty_work_folder() {
  work=$1
  shift
  rm -rf "$work"
  mkdir -p "$work" || exit 1
  local sub
  for sub in "$@"; do mkdir -p "$work/$sub" || exit 1; done
}

# private_display: an Xvfb display unless DISPLAY names one; when the script exits, the quizzes
# it started are ended and the display it started is stopped, with the prefix's wineserver.
private_display() {
  zibel_start_display || exit 1
  trap end_wine_session EXIT
}
end_wine_session() {
  local pid
  for pid in "${zibel_quiz_pids[@]}"; do kill "$pid" 2>/dev/null; done
  zibel_stop_display
}

# wine_session PREFIX_NAME WORK [SUBFOLDER...]: what a script that drives the player needs first:
# its own prefix, a private display and an empty work folder.
wine_session() {
  own_wine_prefix "$1"
  private_display
  shift
  empty_work_folder "$@"
}

# build_quiz SOURCE EXE: zibel.exe builds SOURCE into EXE with zibel-player.exe, under Wine.
build_quiz() {
  "$wine_run" "$zibel" build "$(winpath "$1")" -o "$(winpath "$2")" \
    --player "$(winpath "$player")" || fail "zibel build"
}

# start_quiz FOLDER EXE LOG [SEARCH...]: starts the quiz EXE under Wine from FOLDER (the player
# keeps its progress file in the folder it starts from), with Wine's output in LOG, and waits up
# to two minutes for its window: xdotool search SEARCH, by default the shown window whose X class
# Wine names after EXE. Then gives the board the time to take the focus.
start_quiz() {
  local folder=$1 exe=$2 log=$3
  shift 3
  local name=${exe##*/}
  if [ $# -eq 0 ]; then
    # xdotool matches a regular expression.
    set -- --onlyvisible --classname "^$(printf '%s' "$name" | sed 's/[][\.*^$()+?{}|]/\\&/g')\$"
  fi
  (cd "$folder" && exec bash "$wine_run" "$exe") >"$log" 2>&1 &
  quiz_pid=$!
  zibel_quiz_pids+=("$quiz_pid")
  window=""
  for _ in $(seq 1 600); do
    window=$(xdotool search "$@" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    kill -0 "$quiz_pid" 2>/dev/null || break
    sleep 0.2
  done
  if [ -z "$window" ]; then
    kill -0 "$quiz_pid" 2>/dev/null || fail "$name ended before its window appeared (Wine: $log)"
    fail "the window of $name did not appear within 2 minutes (Wine: $log)"
  fi
  sleep 3   # the board takes the focus once it is shown
  xdotool windowfocus --sync "$window" 2>/dev/null || true
}

# close_quiz: closes the last quiz started as a user does, with a click on the close button at the
# right end of the caption that Wine draws, and waits up to 20 s for it to end (the player writes
# its progress file as it closes).
close_quiz() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + WIDTH - 14)) $((Y + 11)) click 1
  for _ in $(seq 1 100); do
    if ! kill -0 "$quiz_pid" 2>/dev/null; then
      wait "$quiz_pid" 2>/dev/null
      return 0
    fi
    sleep 0.2
  done
  fail "the quiz did not end on closing"
}

# shot NAME: the whole screen, once the last input is drawn, as $work/NAME.png.
shot() { sleep 0.7; import -window root "$work/$1.png"; }

# pixels NAME COLOUR: how many pixels of $work/NAME.png are COLOUR, within pixel_fuzz (default 0,
# exact; for instance 3% for the edges of JPEG and halftone pictures).
pixels() {
  convert "$work/$1.png" -fuzz "${pixel_fuzz:-0}" -fill black +opaque "$2" -fill white \
    -opaque "$2" -format '%[fx:round(mean*w*h)]' info:
}

# top_left NAME COLOUR: "X Y" of the top left corner of the area COLOUR covers in $work/NAME.png,
# or nothing when it shows nowhere.
top_left() {
  [ "$(pixels "$1" "$2")" -gt 0 ] || return 0
  convert "$work/$1.png" -fuzz "${pixel_fuzz:-0}" -fill black +opaque "$2" -fill white \
    -opaque "$2" -trim -format '%X %Y' info: | tr -d +
}
