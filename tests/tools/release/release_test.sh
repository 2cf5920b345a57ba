#!/usr/bin/env bash
# usage: release_test.sh ZIBEL-VERSION.zip SOURCE_DIR
#
# Unpacks the release archive into an empty folder and uses only what is in it, as an author who
# downloaded it would: what it holds, that the Linux tool needs no library of this build, a quiz
# made, built, checked and extracted with `zibel` and again with `zibel.exe` under Wine (each
# finding the player beside it), and that quiz opened under Wine until its window shows.
set -u
zip=$(realpath "$1"); source_dir=$(realpath "$2")
wine_run="$source_dir/cmake/wine-run.sh"
# A prefix of its own, as the other tests that look for windows with xdotool have.
export ZIBEL_WINEPREFIX="${ZIBEL_WINEPREFIX:-$HOME/.cache/zibel/wine}-typing"
unset DISPLAY
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
name=$(basename "$zip" .zip)
version=${name#zibel-}
unzip -q "$zip" -d "$work" || fail "unzip"
[ "$(ls "$work")" = "$name" ] || fail "the archive holds more than the folder $name"
cd "$work/$name" || fail "no folder $name"

for f in zibel-studio.html zibel zibel.exe zibel-player.exe LISEZMOI.txt README.md docs/quiz-format.md \
         docs/guide-auteur.md docs/images/quiz-text.png \
         licences/README.txt examples/capitales/quiz.toml examples/capitales.exe; do
  [ -s "$f" ] || fail "$f missing"
done
for part in toml++ CLI11 stb mingw-w64 gcc-runtime-windows gcc-runtime-linux; do
  grep -qi copyright "licences/$part.txt" 2>/dev/null || fail "no licence notice for $part"
done
# Every example, as a source and built.
for source in examples/*/quiz.toml; do
  [ -s "examples/$(basename "$(dirname "$source")").exe" ] || fail "$source is not built"
done
[ -x zibel ] || fail "zibel lost its executable bit"
[ "$(./zibel --version)" = "zibel $version" ] || fail "zibel --version is not $version"

# The Linux tool may need the C library only; the Windows programs carry no debug information.
extra=$(ldd ./zibel | grep -vE 'linux-vdso|libc\.so|libm\.so|ld-linux')
[ -z "$extra" ] || fail "zibel needs libraries beside the C library: $extra"
for exe in zibel-player.exe zibel.exe; do
  ! x86_64-w64-mingw32-objdump -h "$exe" | grep -q '\.debug' || fail "$exe is not stripped"
done

# The studio carries the archive's own player, so that its quizzes are those of the archive's tools.
sed -n 's/.*id="studio-player">\([^<]*\)<.*/\1/p' zibel-studio.html | base64 -d 2>/dev/null |
  cmp -s - zibel-player.exe || fail "zibel-studio.html does not carry the archive's zibel-player.exe"

# The Linux tool, with nothing of the build around: an empty environment, the archive's folder.
run() { env -i PATH=/usr/bin:/bin HOME="$work" "$@"; }
run ./zibel new mine --kind picture >/dev/null || fail "zibel new"
run ./zibel build mine/quiz.toml >build.txt 2>&1 || { cat build.txt; fail "zibel build"; }
[ -s mine.exe ] || fail "zibel build wrote no mine.exe"
run ./zibel check mine/quiz.toml --no-slips >/dev/null || fail "zibel check on the starter"
run ./zibel extract mine.exe -o mine-back >/dev/null || fail "zibel extract"
cmp -s mine/images/carre.bmp mine-back/question-01.bmp || fail "extract gave another picture back"

# zibel.exe under Wine, on an example.
wine_zibel() { bash "$wine_run" zibel.exe "$@"; }
wine_zibel build 'examples\capitales\quiz.toml' -o capitales.exe >build.txt 2>&1 ||
  { cat build.txt; fail "zibel.exe build"; }
cmp -s capitales.exe examples/capitales.exe || fail "zibel.exe built another quiz than zibel did"
wine_zibel check 'examples\capitales\quiz.toml' --no-slips >/dev/null ||
  fail "zibel.exe check finds warnings in the capitals example"
wine_zibel extract capitales.exe -o capitales-back >/dev/null || fail "zibel.exe extract"
[ "$(grep -c '^answer' capitales-back/quiz.toml)" = "$(grep -c '^answer' examples/capitales/quiz.toml)" ] ||
  fail "zibel.exe extract lost questions"

# The quiz opens: without a display, open-quiz.sh waits for its window and screenshots it.
timeout 240 bash "$source_dir/tools/open-quiz.sh" "$work/$name/mine.exe" >open.txt 2>&1 ||
  { cat open.txt; fail "the quiz's window did not appear"; }
[ "$(identify -format '%m' mine.png 2>/dev/null)" = PNG ] || fail "no screenshot of the quiz"
echo "release archive $name: contents, the Linux tool, zibel.exe under Wine and the quiz all work"
