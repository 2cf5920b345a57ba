#!/usr/bin/env bash
# usage: picture_quiz_hide_and_restart.sh ZIBEL.EXE ZIBEL-PLAYER.EXE SOURCE_DIR QUIZ.TOML
#
# Builds the flags example (nine flags, three to a row, hint mode 2), starts it under Wine and
# plays it as a person would: answers typed with real key presses (xdotool), the Hide box clicked
# with the mouse, twice, the window closed with a click on its close button. Then starts the quiz
# again and checks that the answers came back. What the screen shows is read from screenshots,
# which stay in the test folder:
# - the three right answers of row 0 show green "BRAVO" labels, the near miss in row 1 a hint;
# - checking the box hides the three solved flags (the French blue is gone) and closes row 0, so
#   the Irish flag of row 1 moves up by the row's height plus the 65 of the hint labels;
# - unchecking puts everything back;
# - after the restart the restored answers show their verdicts and the flags are all there.
set -u
zibel=$1; player=$2; source_dir=$3; quiz=$4
. "$source_dir/tools/wine-session.sh"
wine_session typing "$(pwd)/run-pictures"
build_quiz "$quiz" "$work/drapeaux.exe"
start_flags() {
  start_quiz "$work" "$work/drapeaux.exe" "$work/wine.log" --name "^Drapeaux d'Europe\$"
}
# Colours are counted within a small tolerance, for the JPEG and halftone edges.
pixel_fuzz=3%

french_blue='#002654'   # question 1, row 0
irish_green='#169B62'   # question 5, row 1
bravo_green='#00FF00'
hint_yellow='#FFCB26'

# The Hide box stands at 204 pixels from the right edge of the header panel, at its top. The
# panel is the only part of the window in its colour (128,128,255).
click_hide_box() {
  local box
  box=$(convert "$work/$1.png" -fill black +opaque '#8080FF' -fill white -opaque '#8080FF' -trim \
    -format '%X %Y %w' info: | tr -d +)
  read -r panel_x panel_y panel_width <<<"$box"
  xdotool mousemove $((panel_x + panel_width - 204 + 7)) $((panel_y + 9)) click 1
}

printf 'France\r\nitalie\r\nBelgique\r\nAlemagne\r\n\r\n\r\n\r\n\r\n\r\n' >"$work/want.txt"

start_flags
xdotool type --delay 40 "France"
xdotool key Tab
xdotool type --delay 40 "italie"
xdotool key Tab
xdotool type --delay 40 "Belgique"
xdotool key Tab
xdotool type --delay 40 "Alemagne"
xdotool key Return
# The board has followed the focus down to row 1, where the near miss shows its hint.
shot typed-row1
[ "$(pixels typed-row1 "$hint_yellow")" -gt 3000 ] || fail "typed: the near miss shows no hint label"
# Page Up in the field brings the board back to its top.
xdotool key Prior Prior
shot typed
green=$(pixels typed "$bravo_green")
# Three "BRAVO" labels of 260 x 20 pixels, less their black letters; a fourth would pass 15600.
[ "$green" -gt 10000 ] && [ "$green" -lt 15600 ] || fail "typed: $green BRAVO pixels, not three labels"
[ "$(pixels typed "$french_blue")" -gt 10000 ] || fail "typed: the French flag does not show"
read -r _ irish_top <<<"$(top_left typed "$irish_green")"
[ -n "$irish_top" ] || fail "typed: the Irish flag does not show"

click_hide_box typed
shot hidden
[ "$(pixels hidden "$french_blue")" -eq 0 ] || fail "hidden: the solved French flag still shows"
read -r _ hidden_top <<<"$(top_left hidden "$irish_green")"
[ -n "$hidden_top" ] || fail "hidden: the Irish flag is gone"
# Row 0 closes by its height (173) plus the 65 of the hint labels.
[ $((irish_top - hidden_top)) -eq 238 ] ||
  fail "hidden: the Irish flag moved up by $((irish_top - hidden_top)), not 238"
green=$(pixels hidden "$bravo_green")
[ "$green" -gt 10000 ] || fail "hidden: the hidden cells' BRAVO labels are gone ($green pixels)"
# Row 1 has come up into view, with the near miss's hint.
[ "$(pixels hidden "$hint_yellow")" -gt 3000 ] || fail "hidden: the near miss's hint does not show"

click_hide_box hidden
shot shown
[ "$(pixels shown "$french_blue")" -gt 10000 ] || fail "shown: the French flag did not come back"
read -r _ shown_top <<<"$(top_left shown "$irish_green")"
[ "$shown_top" = "$irish_top" ] || fail "shown: the Irish flag is at y $shown_top, not $irish_top"

close_quiz
[ -f "$work/drapeaux.txt" ] || fail "no progress file"
cmp -s "$work/drapeaux.txt" "$work/want.txt" ||
  fail "progress file holds: $(od -c "$work/drapeaux.txt" | head -n 5)"

start_flags
shot restored
close_quiz
cmp -s "$work/drapeaux.txt" "$work/want.txt" ||
  fail "after the restart the file holds: $(od -c "$work/drapeaux.txt" | head -n 5)"
green=$(pixels restored "$bravo_green")
[ "$green" -gt 10000 ] && [ "$green" -lt 15600 ] ||
  fail "restored: $green BRAVO pixels, not three labels"
[ "$(pixels restored "$french_blue")" -gt 10000 ] || fail "restored: the French flag does not show"
read -r _ restored_top <<<"$(top_left restored "$irish_green")"
[ "$restored_top" = "$irish_top" ] || fail "restored: the Irish flag is at y $restored_top"
echo "ok: answers typed, row 0 hidden and shown again, answers saved and restored"
