#!/usr/bin/env bash
# usage: open-quiz.sh QUIZ.exe
#
# Opens a quiz executable under Wine, from the quiz's own folder, where the player keeps its
# progress file.
# - With a display (DISPLAY set), the quiz shows there until the user closes its window.
# - Without one, nobody could see it: it runs on a private Xvfb, and once its window is up a
#   screenshot is saved beside the executable (QUIZ.png), its path printed, and the quiz closed.
set -uo pipefail
[ $# -eq 1 ] || { echo "usage: open-quiz.sh QUIZ.exe" >&2; exit 2; }
tools="$(cd "$(dirname "$0")" && pwd)"
wine_run="$tools/../cmake/wine-run.sh"
cd "$(dirname "$1")" || exit 1
quiz=$(basename "$1")

if [ -n "${DISPLAY:-}" ]; then
  echo "Opening $quiz on display $DISPLAY; close its window to finish."
  exec bash "$wine_run" "$quiz"
fi

. "$tools/display.sh"
zibel_start_display || exit 1
trap zibel_stop_display EXIT
shot="$(pwd)/${quiz%.*}.png"
log="$(pwd)/${quiz%.*}-wine.log"
echo "No display here: opening $quiz on a private virtual display for a screenshot" \
  "(Wine's first start takes about 20 s more); Wine's output: $log"
bash "$wine_run" "$quiz" >"$log" 2>&1 &
player=$!

# Wine names the window's X class after the executable (xdotool matches a regular expression).
class="^$(printf '%s' "$quiz" | sed 's/[][\.*^$()+?{}|]/\\&/g')\$"
window=""
for _ in $(seq 1 600); do
  window=$(xdotool search --onlyvisible --classname "$class" 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  kill -0 "$player" 2>/dev/null || break
  sleep 0.2
done
if [ -z "$window" ]; then
  echo "The quiz's window did not appear within 2 minutes; see $log" >&2
  exit 1
fi
sleep 2 # the board is shown and painted after the main window
if ! import -window "$window" "$shot"; then
  echo "Could not take the screenshot" >&2
  exit 1
fi
echo "Screenshot of the quiz: $shot"

# Closed as a user closes it, with the close button at the right end of the caption Wine draws,
# so that the player saves and ends; the display's stop ends whatever is left.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH - 14)) $((Y + 11)) click 1
for _ in $(seq 1 50); do
  kill -0 "$player" 2>/dev/null || break
  sleep 0.2
done
echo "Closed the quiz."
