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
. "$(dirname "$0")/wine-session.sh"
zibel_fail_label=open-quiz.sh
cd "$(dirname "$1")" || exit 1
quiz=$(basename "$1")

if [ -n "${DISPLAY:-}" ]; then
  echo "Opening $quiz on display $DISPLAY; close its window to finish."
  exec bash "$wine_run" "$quiz"
fi

private_display
shot="$(pwd)/${quiz%.*}.png"
log="$(pwd)/${quiz%.*}-wine.log"
echo "No display here: opening $quiz on a private virtual display for a screenshot" \
  "(Wine's first start takes about 20 s more); Wine's output: $log"
start_quiz . "$quiz" "$log"
import -window "$window" "$shot" || fail "could not take the screenshot"
echo "Screenshot of the quiz: $shot"
# Closed as a user closes it, so that the player saves and ends.
close_quiz
echo "Closed the quiz."
