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
wine_run="$source_dir/cmake/wine-run.sh"
# Key presses and clicks go to whichever window is in front, so the quiz gets an X display and a
# Wine prefix (its own wineserver, its own foreground window) that no other test shares.
export ZIBEL_WINEPREFIX="${ZIBEL_WINEPREFIX:-$HOME/.cache/zibel/wine}-typing"
unset DISPLAY
. "$source_dir/tools/display.sh"
zibel_start_display || exit 1

work="$(pwd)/run-dictation"
rm -rf "$work"; mkdir -p "$work"
cd "$work" || exit 1
pids=()
finish() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  zibel_stop_display
}
trap finish EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

winpath() { echo "Z:$1" | tr / '\\'; }

"$wine_run" "$zibel" build "$(winpath "$quiz")" -o "$(winpath "$work/dictee.exe")" \
  --player "$(winpath "$player")" || fail "zibel build"

(cd "$work" && exec "$wine_run" "$work/dictee.exe") >/dev/null 2>&1 &
pids+=($!)
quiz_pid=$!
window=""
for _ in $(seq 1 150); do
  window=$(xdotool search --name '^Petite dict' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || fail "no quiz window"
sleep 3   # the board takes the focus once it is shown

shot() { sleep 0.7; import -window root "$work/$1.png"; }

# Pixels of one colour.
pixels() {
  convert "$work/$1.png" -fill black +opaque "$2" -fill white -opaque "$2" \
    -format '%[fx:round(mean*w*h)]' info:
}

# The play buttons' green triangle (icon 1004) is the only thing in its colour: the top left of
# that colour's area is the first cell's button.
play_green='#18963C'
bravo_green='#00FF00'
shot start
[ "$(pixels start "$play_green")" -gt 0 ] || fail "no play button shows"
read -r play_x play_y <<<"$(convert "$work/start.png" -fill black +opaque "$play_green" \
  -fill white -opaque "$play_green" -trim -format '%X %Y' info: | tr -d +)"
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

# The close button sits at the right end of the caption that Wine draws.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH - 14)) $((Y + 11)) click 1
for _ in $(seq 1 100); do
  kill -0 "$quiz_pid" 2>/dev/null || break
  sleep 0.2
done
! kill -0 "$quiz_pid" 2>/dev/null || fail "the quiz did not end on closing"
left=$(ls "$work" | grep '^zibel')
[ -z "$left" ] || fail "clip files left behind: $left"
[ "$(head -n 1 "$work/dictee.txt" | tr -d '\r')" = maison ] ||
  fail "progress file holds: $(od -c "$work/dictee.txt" | head -n 3)"
echo "ok: play clicked, the clip written, the answer typed and judged, no clip file left"
