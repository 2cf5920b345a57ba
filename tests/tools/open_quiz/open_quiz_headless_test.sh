#!/usr/bin/env bash
# usage: open_quiz_headless_test.sh ZIBEL.EXE ZIBEL-PLAYER.EXE SOURCE_DIR
#
# Builds the capitals example and opens it with tools/open-quiz.sh with no display, as on a server:
# the script must save a screenshot of the quiz's window, print its path, close the quiz as a user
# would (the player then writes its progress file) and end.
set -u
zibel=$1; player=$2; source_dir=$3
. "$source_dir/tools/wine-session.sh"
# The script under test starts its own display.
own_wine_prefix typing
empty_work_folder "$(pwd)/run"
build_quiz "$source_dir/examples/capitales/quiz.toml" "$work/capitales.exe" >/dev/null

timeout 240 bash "$source_dir/tools/open-quiz.sh" "$work/capitales.exe" >"$work/out.txt" 2>&1
rc=$?
cat "$work/out.txt"
[ "$rc" -eq 0 ] || fail "open-quiz.sh exited with $rc"
grep -qx "Screenshot of the quiz: $work/capitales.png" "$work/out.txt" || fail "path not printed"
[ "$(identify -format '%m %wx%h' "$work/capitales.png" 2>/dev/null)" = "PNG 930x600" ] ||
  fail "no 930 x 600 screenshot of the window"
# Beside the title, the header panel shows its background colour (128,128,255).
[ "$(convert "$work/capitales.png" -format '%[pixel:p{300,40}]' info:)" = "srgb(128,128,255)" ] ||
  fail "the screenshot does not show the header panel"
[ -f "$work/capitales.txt" ] || fail "the quiz was not closed as a user closes it (no progress file)"
echo "open-quiz.sh: screenshot taken, quiz closed"
