#!/usr/bin/env bash
# usage: screenshots_test.sh ZIBEL SOURCE_DIR
#
# Runs tools/screenshots.sh into a folder of its own, as CI does, and checks its pictures: every
# kind's and every hint mode's, each the quiz's 930 x 600 window, under 100 KB, and the hint-mode
# pictures different from one another where the modes show different things.
set -u
[ -x "$1" ] || { echo "SKIP: no native zibel at $1 (build the native preset first)"; exit 77; }
zibel=$(realpath "$1"); source_dir=$(realpath "$2")
fail() { echo "FAIL: $*" >&2; exit 1; }
out="$(pwd)/screenshots"
rm -rf "$out"
ZIBEL_TOOL="$zibel" bash "$source_dir/tools/screenshots.sh" "$out" || fail "screenshots.sh failed"
names="quiz-text quiz-picture quiz-audio"
[ -f "$source_dir/examples/formes/quiz.toml" ] && names="$names quiz-video"
for mode in none answer-picture hint-when-solved hint-and-picture-when-solved \
            hints-when-all-solved word-count hidden-hints word-count-then-hint; do
  names="$names hint-$mode"
done
for name in $names; do
  png="$out/$name.png"
  [ "$(identify -format '%m %wx%h' "$png" 2>/dev/null)" = "PNG 930x600" ] ||
    fail "$name.png is not a 930 x 600 picture of the window"
  [ "$(stat -c %s "$png")" -lt 102400 ] || fail "$name.png is 100 KB or more"
done
# What the hint modes show differs: the answer picture, the hint, the word count.
differ() { [ "$(compare -metric AE "$out/hint-$1.png" "$out/hint-$2.png" null: 2>&1)" != 0 ]; }
differ none answer-picture || fail "answer-picture shows no answer picture"
differ none hint-when-solved || fail "hint-when-solved shows no hint"
differ none word-count || fail "word-count shows no word count"
differ hint-when-solved word-count-then-hint || fail "word-count-then-hint shows no word count"
echo "screenshots: $(echo "$names" | wc -w) pictures, each of the window and under 100 KB"
