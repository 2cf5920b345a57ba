#!/usr/bin/env bash
# Makes the example's pictures from the photographs of Debian's package mate-backgrounds
# (1.26.0-1, folder /usr/share/backgrounds/mate/nature; GPL-2+, see LICENCE.txt): each photo is
# cropped to 4:3 around its subject and scaled to 260 x 195, the width the player shows, except
# the meadow, cropped to 3:4 and scaled to 195 x 260 (the tall picture of its row). Half of them
# are written as PNG, half as JPEG.
# usage: make_pictures.sh [PHOTO_FOLDER [OUT_FOLDER]]
set -euo pipefail
photos=${1:-/usr/share/backgrounds/mate/nature}
out=${2:-$(dirname "$0")}

# picture SOURCE GRAVITY OUT
picture() {
  local source=$photos/$1 gravity=$2 file=$3
  local size width height
  size=$(identify -format '%w %h' "$source")
  width=${size% *} height=${size#* }
  local crop resize
  if [ "${file%.*}" = herbe ]; then
    crop="$((height * 3 / 4))x$height" resize=195x260
  elif [ $((width * 3)) -gt $((height * 4)) ]; then
    crop="$((height * 4 / 3))x$height" resize=260x195
  else
    crop="${width}x$((width * 3 / 4))" resize=260x195
  fi
  local options=()
  case "$file" in
    *.jpg) options=(-quality 85 -sampling-factor 2x2) ;;
    # 256 colours keep a photo PNG at a few tens of kilobytes.
    *.png) options=(-dither FloydSteinberg -colors 256 -define png:color-type=3) ;;
  esac
  convert "$source" -gravity "$gravity" -crop "$crop+0+0" +repage -filter Lanczos \
    -resize "$resize!" -strip "${options[@]}" "$out/$file"
}

picture Aqua.jpg         east   goutte.png
picture LadyBird.jpg     center coccinelle.jpg
picture Dune.jpg         center dune.jpg
picture FreshFlower.jpg  center fleur-orange.jpg
picture GreenMeadow.jpg  center herbe.png
picture Storm.jpg        center orage.png
picture RainDrops.jpg    center pluie.jpg
picture Wood.jpg         center bois.png
picture YellowFlower.jpg center fleur-jaune.jpg
picture TwoWings.jpg     east   pissenlit.jpg
picture Blinds.jpg       center feuille.png
picture Garden.jpg       east   oeillet.png
