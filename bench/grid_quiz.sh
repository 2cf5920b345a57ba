#!/usr/bin/env bash
# usage: bench/grid_quiz.sh FOLDER
#
# Writes the benchmarks' 96-question picture quiz into FOLDER: 96 photo-like pictures of
# 800 x 600 (plasma shading, flat shapes with hard edges, sensor-like noise), questions 1, 3, 5 ...
# as PNG and 2, 4, 6 ... as JPEG (quality 85), made once and kept; and its source, FOLDER/quiz.toml,
# in hint mode 2. The grid board's and the studio's benchmarks use it.
set -euo pipefail
work=$1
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
