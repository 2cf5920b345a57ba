#!/usr/bin/env bash
# usage: bench/grid_board_bench.sh [RUNS]
#
# Times the board of a 96-question picture quiz under Wine (bench/grid_board_bench_win.cpp). The
# setup makes everything in build/bench-grid/: 96 photo-like pictures of 800 x 600 (plasma
# shading, flat shapes with hard edges, sensor-like noise), questions 1, 3, 5 ... as PNG and
# 2, 4, 6 ... as JPEG (quality 85); a quiz source in hint mode 2; the quiz, built by zibel build
# with the timing program as its player; and a progress file that restores a right answer, a
# near miss and an empty field in turn, so that judging and the hint labels do their usual work.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-9}
cmake --preset native >/dev/null
cmake --build --preset native -j8 --target zibel >/dev/null
cmake --preset windows >/dev/null
cmake --build --preset windows -j8 --target grid_board_bench >/dev/null

work=build/bench-grid
mkdir -p "$work/pictures"
if [ ! -f "$work/pictures/96.jpg" ]; then
  # One 1600 x 1200 scene, and each picture a different 800 x 600 window of it.
  convert -seed 7 -size 1600x1200 plasma:fractal -blur 0x1.5 \
    -fill '#20304080' -draw 'circle 400,300 400,500' \
    -fill '#E0C09060' -draw 'rectangle 900,100 1400,700' \
    -fill '#10101080' -draw 'polygon 100,1100 700,600 1300,1150' \
    -attenuate 0.25 +noise Gaussian -depth 8 "$work/scene.png"
  for j in $(seq 1 96); do
    if [ $((j % 2)) -eq 1 ]; then ext=png; options=""; else ext=jpg; options="-quality 85"; fi
    echo "-crop 800x600+$((j * 83 % 800))+$((j * 57 % 600)) +repage $options $work/pictures/$j.$ext"
  done | xargs -P 8 -L 1 sh -c 'convert "$0" -strip "$@"' "$work/scene.png"
fi

{
  echo 'title = "Banc d'"'"'essai"'
  echo 'author = "Zibel"'
  echo 'kind = "picture"'
  echo 'hint_mode = "hint-when-solved"'
  echo 'rewards = ['
  for j in $(seq 1 96); do printf '  "B-%03d",\n' "$j"; done
  echo ']'
  for j in $(seq 1 96); do
    ext=png; [ $((j % 2)) -eq 0 ] && ext=jpg
    printf '\n[[question]]\nanswer = "Photo numero %d"\nhint = "Indice %d"\n' "$j" "$j"
    printf 'picture = "pictures/%d.%s"\n' "$j" "$ext"
  done
} >"$work/quiz.toml"
# Its warnings (pictures larger than shown, a quiz over 20 MB) are expected here.
build/native/authoring/zibel build "$work/quiz.toml" -o "$work/board96.exe" \
  --player build/windows/bench/grid_board_bench.exe 2>"$work/build.log" || {
  cat "$work/build.log"
  exit 1
}

for j in $(seq 1 96); do
  case $((j % 3)) in
    1) printf 'Photo numero %d\r\n' "$j" ;;
    2) printf 'Photo numro %d\r\n' "$j" ;;
    0) printf '\r\n' ;;
  esac
done >"$work/board96.txt"

cd "$work"
bash ../../cmake/wine-run.sh board96.exe "$runs"
