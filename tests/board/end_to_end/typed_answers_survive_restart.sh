#!/usr/bin/env bash
# usage: typed_answers_survive_restart.sh ZIBEL.EXE ZIBEL-PLAYER.EXE SOURCE_DIR QUIZ.TOML
#
# Builds a text quiz, starts it under Wine, types answers with real key presses (xdotool), closes
# the window with a mouse click on its close button, and checks the progress file. Then starts the
# quiz again and checks that the answers came back: the restored right answers show green "BRAVO"
# labels at once, and closing again writes the same file. Screenshots stay in the test folder.
set -u
zibel=$1; player=$2; source_dir=$3; quiz=$4
wine_run="$source_dir/cmake/wine-run.sh"
# Key presses go to whichever window is in front, so the quiz gets an X display and a Wine prefix
# (its own wineserver, its own foreground window) that no other test shares.
export ZIBEL_WINEPREFIX="${ZIBEL_WINEPREFIX:-$HOME/.cache/zibel/wine}-typing"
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
  --player "$(winpath "$player")" || fail "zibel build"

# Starts the quiz from the folder "elsewhere", so the progress file must appear there.
start_quiz() {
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
}

close_quiz() {
  # The close button sits at the right end of the caption that Wine draws.
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + WIDTH - 14)) $((Y + 11)) click 1
  for _ in $(seq 1 100); do
    kill -0 "$quiz_pid" 2>/dev/null || break
    sleep 0.2
  done
  ! kill -0 "$quiz_pid" 2>/dev/null || fail "the quiz did not end on closing"
}

green_pixels() {
  convert "$1" -fill black +opaque '#00FF00' -fill white -opaque '#00FF00' -format '%[fx:mean*w*h]' info:
}

printf 'Paris\r\nRime\r\nMadrid\r\n' >"$work/want.txt"

start_quiz
xdotool type --delay 40 "Paris"
xdotool key Tab
xdotool type --delay 40 "Rime"
xdotool key Return
xdotool key Tab
xdotool type --delay 40 "Madrid"
sleep 0.5
import -window root "$work/typed.png"
close_quiz
[ -f "$work/elsewhere/capitales.txt" ] || fail "no progress file in the current directory"
[ ! -f "$work/capitales.txt" ] || fail "progress file written beside the executable"
cmp -s "$work/elsewhere/capitales.txt" "$work/want.txt" ||
  fail "progress file holds: $(od -c "$work/elsewhere/capitales.txt" | head -n 5)"

start_quiz
sleep 0.5
import -window root "$work/restored.png"
close_quiz
cmp -s "$work/elsewhere/capitales.txt" "$work/want.txt" ||
  fail "after the restart the file holds: $(od -c "$work/elsewhere/capitales.txt" | head -n 5)"
green=$(green_pixels "$work/restored.png")
# Two restored right answers: two "BRAVO" labels of about 100 x 20 pixels each.
[ "${green%.*}" -gt 2000 ] || fail "restored answers show no BRAVO labels ($green green pixels)"
echo "ok: answers typed, saved on closing and restored ($green green pixels)"
