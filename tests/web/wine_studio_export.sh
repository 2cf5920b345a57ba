#!/usr/bin/env bash
# usage: wine_studio_export.sh QUIZ.EXE SOURCE_DIR
#
# The capitales quiz that the studio exported (tests/web/studio_typed_test.js) played in the
# player under Wine: its window carries the quiz's title, and the ten answers typed into it with
# real key presses, one a field, come back as the ten lines of the progress file on closing. A
# quiz with fewer answer fields would leave the last answers out of the file.
set -u
exe=$1; source_dir=$2
command -v xdotool >/dev/null || { echo "SKIP: no xdotool"; exit 77; }
[ -f "$exe" ] || { echo "SKIP: no exported quiz at $exe (web_studio_typed makes it)"; exit 77; }
. "$source_dir/tools/wine-session.sh"
wine_session studio-export "$(pwd)/run" elsewhere
cp "$exe" "$work/capitales.exe" || exit 1

answers=(Vienne Bruxelles Copenhague Athènes Budapest Dublin Oslo Lisbonne Stockholm Prague)
start_quiz "$work/elsewhere" "$work/capitales.exe" "$work/wine.log" --name "^Capitales d'Europe\$"
for a in "${answers[@]}"; do
  xdotool type --delay 40 "$a"
  xdotool key Tab
done
shot answered
close_quiz
# The progress file is in the player's code page, cp1252.
printf '%s\r\n' "${answers[@]}" | iconv -f UTF-8 -t CP1252 >"$work/want.txt"
cmp -s "$work/elsewhere/capitales.txt" "$work/want.txt" ||
  fail "the progress file holds: $(od -c "$work/elsewhere/capitales.txt" | head -n 12)"
echo "ok: the studio's capitales.exe opens as \"Capitales d'Europe\" and takes ten answers"
