#!/usr/bin/env bash
# Draws the nine flags of the example at 260 x 173, the size the player shows them at (its picture
# box is 260 wide), each with a one-pixel grey border so that white stripes stand out. The formats
# are mixed on purpose: the player reads BMP, GIF, JPEG and PNG.
# usage: make_flags.sh [FOLDER]   (default: the folder of this script)
# tests/board/end_to_end/picture_quiz_hide_and_restart.sh finds the French blue and the Irish
# green on its screenshots: it must follow a change of them.
set -euo pipefail
out=${1:-$(dirname "$0")}
w=260 h=173

# flag NAME.EXT vertical|horizontal COLOUR1 COLOUR2 COLOUR3
flag() {
  local file=$1 direction=$2
  shift 2
  local stripes=()
  for colour in "$@"; do
    if [ "$direction" = vertical ]; then
      stripes+=(-size "$(( (w + 2) / 3 ))x$h" "xc:$colour")
    else
      stripes+=(-size "${w}x$(( (h + 2) / 3 ))" "xc:$colour")
    fi
  done
  local join=+append
  [ "$direction" = horizontal ] && join=-append
  local options=()
  case "$file" in
    *.jpg) options=(-quality 95 -sampling-factor 1x1) ;;
    *.png) options=(-define png:color-type=3) ;;
  esac
  local prefix=""
  # A 4-bit palette BMP of version 3, which every decoder reads.
  [ "${file##*.}" = bmp ] && prefix=BMP3: && options=(-type Palette -colors 16)
  convert "${stripes[@]}" "$join" -crop "${w}x$h+0+0" +repage \
    +antialias -fill none -stroke '#808080' -strokewidth 1 -draw "rectangle 0,0 $((w - 1)),$((h - 1))" \
    -strip "${options[@]}" "$prefix$out/$file"
}

flag france.png    vertical   '#002654' '#FFFFFF' '#ED2939'
flag italie.gif    vertical   '#009246' '#FFFFFF' '#CE2B37'
flag belgique.bmp  vertical   '#000000' '#FDDA24' '#EF3340'
flag allemagne.jpg horizontal '#000000' '#DD0000' '#FFCE00'
flag irlande.png   vertical   '#169B62' '#FFFFFF' '#FF883E'
flag pays-bas.gif  horizontal '#AE1C28' '#FFFFFF' '#21468B'
flag autriche.png  horizontal '#ED2939' '#FFFFFF' '#ED2939'
flag hongrie.jpg   horizontal '#CD2A3E' '#FFFFFF' '#436F4D'
flag roumanie.bmp  vertical   '#002B7F' '#FCD116' '#CE1126'
