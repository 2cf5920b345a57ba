#!/usr/bin/env bash
# usage: screenshots.sh [OUTPUT_DIR [STUDIO_DIR]]
#
# Makes the pictures of the README and of the authors' guide with the real player under Wine, on a
# private virtual display, into OUTPUT_DIR (default docs/images):
#   quiz-text.png, quiz-picture.png, quiz-audio.png, quiz-video.png   one example of each kind
#   hint-MODE.png                                                     a picture quiz in each hint
#                                                                     mode, some answers typed
# and into STUDIO_DIR (default web/hint_pictures, or OUTPUT_DIR/hint_pictures when OUTPUT_DIR is
# given) MODE.png, the board of each hint-MODE.png at half size, which the studio's form shows
# beside the hint mode.
# Each is the quiz's window alone, reduced to a few colours to stay small. Answers are typed with
# real key presses (xdotool). The tool and the player come from the native and windows builds,
# made when missing; ZIBEL_TOOL may name another tool command (tests use zibel.exe under Wine).
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=${1:-docs/images}
mkdir -p "$out"
out=$(cd "$out" && pwd)
studio_out=${2:-$([ -n "${1:-}" ] && echo "$out/hint_pictures" || echo "$root/web/hint_pictures")}
mkdir -p "$studio_out"
player="$root/build/windows/app/zibel-player.exe"
if [ -z "${ZIBEL_TOOL:-}" ]; then
  [ -x build/native/authoring/zibel ] ||
    { cmake --preset native >/dev/null && cmake --build --preset native --target zibel >/dev/null; } || exit 1
  ZIBEL_TOOL="$root/build/native/authoring/zibel"
fi
[ -f "$player" ] ||
  { cmake --preset windows >/dev/null && cmake --build --preset windows --target zibel-player >/dev/null; } || exit 1
. tools/wine-session.sh
zibel_fail_label=screenshots.sh
wine_session typing "$root/build/screenshots"

# build SOURCE NAME: NAME.exe in the work folder, built with paths relative to it.
build() {
  (cd "$work" && $ZIBEL_TOOL build "$1" -o "$2.exe" --player "$(realpath --relative-to=. "$player")") \
    >"$work/$2-build.txt" 2>&1 || { cat "$work/$2-build.txt"; fail "cannot build $2"; }
}

# shoot NAME QUIZ [ANSWER...]: opens QUIZ.exe, types each answer followed by Tab (an empty one
# only moves on), and saves its window as NAME.png.
shoot() {
  local name=$1 quiz=$2
  shift 2
  rm -f "$work/$quiz.txt"   # no progress from an earlier run
  start_quiz "$work" "$quiz.exe" "$work/$name-wine.log"
  for answer in "$@"; do
    [ -n "$answer" ] && xdotool type --delay 40 "$answer"
    xdotool key Tab
  done
  sleep 1.5
  import -window "$window" "$work/$name-full.png" || fail "no screenshot of $quiz"
  # 64 colours keep the flat colours of the player exact and the pictures under 100 KB.
  convert "$work/$name-full.png" -dither None -colors 64 "PNG8:$out/$name.png"
  close_quiz
  echo "$out/$name.png: $(identify -format '%wx%h' "$out/$name.png"), $(($(stat -c %s "$out/$name.png") / 1024)) KB"
}

# One example of each kind, with a right and a wrong answer typed where it helps.
cp -r examples "$work/examples"
build examples/capitales/quiz.toml capitales
build examples/drapeaux/quiz.toml drapeaux
build examples/notes/quiz.toml notes
shoot quiz-text capitales Vienne Bruxels
shoot quiz-picture drapeaux France Italie
shoot quiz-audio notes
if [ -f examples/formes/quiz.toml ]; then
  build examples/formes/quiz.toml formes
  shoot quiz-video formes cercle
else
  echo "no video example (examples/formes) yet: quiz-video.png not made"
fi

# The hint modes, on the starter picture quiz: the first question solved, a wrong answer to the
# second; in hints-when-all-solved, every question solved.
(cd "$work" && $ZIBEL_TOOL new formes-base --kind picture >/dev/null) || fail "zibel new"
for mode in none answer-picture hint-when-solved hint-and-picture-when-solved \
            hints-when-all-solved word-count hidden-hints word-count-then-hint; do
  dir="$work/hint-$mode"
  cp -r "$work/formes-base" "$dir"
  python3 - "$dir/quiz.toml" "$mode" <<'END'
import re, sys
path, mode = sys.argv[1:]
text = open(path, encoding="utf-8").read()
text = re.sub(r'^hint_mode = .*$', f'hint_mode = "{mode}"', text, flags=re.M)
text = text.replace('title = "Mon premier quiz"', f'title = "Mode {mode}"')
hints = {"carré": "Quatre côtés égaux", "cercle": "Rond comme une roue",
         "triangle": "Trois côtés"}
two = mode in ("hint-and-picture-when-solved", "hidden-hints")
one = mode in ("answer-picture", "hint-when-solved", "hints-when-all-solved", "word-count-then-hint")
out = []
for line in text.splitlines():
    if mode not in ("answer-picture", "hint-and-picture-when-solved") and line.startswith("answer_picture"):
        continue
    out.append(line)
    m = re.match(r'^answer = "(.*)"$', line)
    if m and (one or two):
        out.append(f'hint = "{hints[m.group(1)]}"')
        if two:
            out.append('second_hint = "Une forme simple"')
open(path, "w", encoding="utf-8").write("\n".join(out) + "\n")
END
  build "hint-$mode/quiz.toml" "hint-$mode"
  if [ "$mode" = hints-when-all-solved ]; then
    shoot "hint-$mode" "hint-$mode" "carré" cercle triangle
  else
    shoot "hint-$mode" "hint-$mode" "carré" trangle
  fi
  convert "$out/hint-$mode.png" -crop 900x350+10+72 +repage -resize 50% -dither None -colors 64 \
    "PNG8:$studio_out/$mode.png" || fail "no small copy of hint-$mode.png"
done
