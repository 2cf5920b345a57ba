#!/usr/bin/env bash
# Makes the shape quiz's clips: two seconds of a shape turning (or, for the circle, swelling) on a
# plain background, drawn frame by frame by ImageMagick at the size the player shows a video
# (260 x 200), with a soft tone under it, and encoded by ffmpeg in the three video containers the
# player knows, two clips each, with codecs that Windows plays without extra codecs:
#   AVI: MPEG-4 "MP42" video (msmpeg4v2) and PCM sound;
#   MPG: an MPEG-1 system stream, MPEG-1 video and MPEG-1 layer II sound;
#   WMV: Windows Media Video 8 and Windows Media Audio 2 in ASF.
# Every clip carries a sound track: Wine's media player refuses to play a video without one.
# Needs the Debian packages imagemagick and ffmpeg. The clips are committed, so building and
# testing the quiz does not. Running it again gives the same bytes.
# usage: make_clips.sh [OUT_FOLDER]
set -euo pipefail
out=${1:-$(dirname "$0")}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
frames=20   # at 10 frames a second

# The points of a regular polygon or star: points COUNT OUTER INNER (INNER 0: no inner points).
points() {
  awk -v n="$1" -v r="$2" -v q="$3" 'BEGIN {
    pi = atan2(0, -1); s = ""
    for (k = 0; k < n; k++) {
      a = -pi / 2 + 2 * pi * k / n
      s = s sprintf("%.1f,%.1f ", r * cos(a), r * sin(a))
      if (q > 0) { a += pi / n; s = s sprintf("%.1f,%.1f ", q * cos(a), q * sin(a)) }
    }
    print s }'
}

# shape NAME: the ImageMagick drawing of the shape at frame f, centred on 0,0.
shape() {
  local f=$1
  case $2 in
    cercle) echo "circle 0,0 $((40 + 25 * (f < frames / 2 ? f : frames - f) / (frames / 2))),0" ;;
    carre) echo "polygon -55,-55 55,-55 55,55 -55,55" ;;
    triangle) echo "polygon $(points 3 75 0)" ;;
    losange) echo "polygon 0,-80 50,0 0,80 -50,0" ;;
    etoile) echo "polygon $(points 5 80 32)" ;;
    croix) echo "polygon -20,-70 20,-70 20,-20 70,-20 70,20 20,20 20,70 -20,70 -20,20 -70,20 -70,-20 -20,-20" ;;
  esac
}

# clip FILE SHAPE BACKGROUND FILL TONE_HZ
clip() {
  local file=$1 name=$2 background=$3 fill=$4 tone=$5
  rm -f "$tmp"/*.png
  for f in $(seq 0 $((frames - 1))); do
    convert -size 260x200 "xc:$background" -fill "$fill" -stroke white -strokewidth 3 \
      -draw "translate 130,100 rotate $((f * 360 / frames)) $(shape "$f" "$name")" \
      -strip "$tmp/$(printf %02d "$f").png"
  done
  local codecs
  case "$file" in
    *.avi) codecs=(-c:v msmpeg4v2 -q:v 8 -c:a pcm_u8 -ar 11025) ;;
    *.mpg) codecs=(-r 25 -c:v mpeg1video -q:v 8 -c:a mp2 -b:a 32k -ar 22050 -f mpeg) ;;
    *.wmv) codecs=(-c:v wmv2 -q:v 8 -c:a wmav2 -b:a 24k -ar 22050) ;;
  esac
  ffmpeg -loglevel error -y -framerate 10 -i "$tmp/%02d.png" \
    -f lavfi -i "sine=frequency=$tone:sample_rate=22050:duration=2,volume=0.2,afade=t=out:st=1.5:d=0.5" \
    -map 0:v -map 1:a -shortest -pix_fmt yuv420p -ac 1 "${codecs[@]}" \
    -map_metadata -1 -fflags +bitexact -flags:v +bitexact -flags:a +bitexact "$out/$file"
}

clip cercle.avi cercle '#1E2A44' '#F2C14E' 392
clip carre.mpg carre '#3B1F2B' '#5FB49C' 440
clip triangle.wmv triangle '#16324F' '#E76F51' 494
clip losange.avi losange '#2D3A1F' '#F4A6C6' 523
clip etoile.mpg etoile '#40204A' '#FFD23F' 587
clip croix.wmv croix '#123B36' '#EF476F' 659
