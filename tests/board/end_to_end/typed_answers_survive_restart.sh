#!/usr/bin/env bash
# usage: typed_answers_survive_restart.sh ZIBEL.EXE ZIBEL-PLAYER.EXE SOURCE_DIR QUIZ.TOML
#
# Builds a text quiz, starts it under Wine, types answers with real key presses (xdotool), closes
# the window with a mouse click on its close button, and checks the progress file. Then starts the
# quiz again and checks that the answers came back: the restored right answers show green "BRAVO"
# labels at once, and closing again writes the same file. Screenshots stay in the test folder.
set -u
zibel=$1; player=$2; source_dir=$3; quiz=$4
. "$source_dir/tools/wine-session.sh"
wine_session typing "$(pwd)/run" elsewhere
build_quiz "$quiz" "$work/capitales.exe"
# Started from the folder "elsewhere", so the progress file must appear there.
start_capitals() {
  start_quiz "$work/elsewhere" "$work/capitales.exe" "$work/wine.log" --name '^Trois capitales$'
}

printf 'Paris\r\nRime\r\nMadrid\r\n' >"$work/want.txt"

start_capitals
xdotool type --delay 40 "Paris"
xdotool key Tab
xdotool type --delay 40 "Rime"
xdotool key Return
xdotool key Tab
xdotool type --delay 40 "Madrid"
shot typed
close_quiz
[ -f "$work/elsewhere/capitales.txt" ] || fail "no progress file in the current directory"
[ ! -f "$work/capitales.txt" ] || fail "progress file written beside the executable"
cmp -s "$work/elsewhere/capitales.txt" "$work/want.txt" ||
  fail "progress file holds: $(od -c "$work/elsewhere/capitales.txt" | head -n 5)"

start_capitals
shot restored
close_quiz
cmp -s "$work/elsewhere/capitales.txt" "$work/want.txt" ||
  fail "after the restart the file holds: $(od -c "$work/elsewhere/capitales.txt" | head -n 5)"
green=$(pixels restored '#00FF00')
# Two restored right answers: two "BRAVO" labels of about 100 x 20 pixels each.
[ "$green" -gt 2000 ] || fail "restored answers show no BRAVO labels ($green green pixels)"
echo "ok: answers typed, saved on closing and restored ($green green pixels)"
