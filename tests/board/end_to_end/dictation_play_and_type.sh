#!/usr/bin/env bash
# usage: dictation_play_and_type.sh ZIBEL.EXE ZIBEL-PLAYER.EXE SOURCE_DIR QUIZ.TOML
#
# Builds the dictation example (nine spoken words, three to a row), starts it under Wine and plays
# it as a person would: the first cell's play button clicked with the mouse (xdotool), the answer
# typed into its field with real key presses, the window closed with a click on its close button.
# Checks that the click wrote the first clip to zibel401.WAV in the working folder, byte for byte,
# that the typed word shows a green "BRAVO", that the progress file holds it, and that no clip file
# is left once the window has closed. Screenshots stay in the test folder.
set -u
zibel=$1; player=$2; source_dir=$3; quiz=$4
. "$source_dir/tools/wine-session.sh"
wine_session typing "$(pwd)/run-dictation"
build_quiz "$quiz" "$work/dictee.exe"
start_quiz "$work" "$work/dictee.exe" "$work/wine.log" --name '^Petite dict'

# The play buttons' green triangle (icon 1004) is the only thing in its colour: the top left of
# that colour's area is the first cell's button.
play_green='#18963C'
bravo_green='#00FF00'
shot start
[ "$(pixels start "$play_green")" -gt 0 ] || fail "no play button shows"
read -r play_x play_y <<<"$(top_left start "$play_green")"
ls "$work" | grep -q '^zibel' && fail "a clip file before any play: $(ls "$work")"

xdotool mousemove $((play_x + 5)) $((play_y + 7)) click 1
sleep 0.5
[ -f "$work/zibel401.WAV" ] || fail "play wrote no zibel401.WAV: $(ls "$work")"
cmp -s "$work/zibel401.WAV" "$(dirname "$quiz")/sons/maison.wav" ||
  fail "zibel401.WAV is not the first clip"

# The answer field stands right of the play and stop buttons.
xdotool mousemove $((play_x + 40)) $((play_y + 7)) click 1
xdotool type --delay 40 "maison"
xdotool key Return
shot typed
green=$(pixels typed "$bravo_green")
# One "BRAVO" label of 240 x 20 pixels less its black letters; a second would pass 4800.
[ "$green" -gt 3000 ] && [ "$green" -lt 4800 ] || fail "typed: $green BRAVO pixels, not one label"

close_quiz
left=$(ls "$work" | grep '^zibel')
[ -z "$left" ] || fail "clip files left behind: $left"
[ "$(head -n 1 "$work/dictee.txt" | tr -d '\r')" = maison ] ||
  fail "progress file holds: $(od -c "$work/dictee.txt" | head -n 3)"
echo "ok: play clicked, the clip written, the answer typed and judged, no clip file left"
