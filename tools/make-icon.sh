#!/bin/sh
# Draws TALMO's icon: a photo sheet of six framed pictures with their headings under a title bar,
# on the operation window's lavender. data/talmo.png is the 256 x 256 picture; data/icons holds
# the same drawing as SVG (talmo.svg) and the PNG scaled down for the icon theme's smaller sizes.
# Usage: tools/make-icon.sh [OUTPUT_FILE]   (needs ImageMagick's convert; with OUTPUT_FILE only
# the 256 x 256 picture is drawn, there)
set -e
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-"$here/../data/talmo.png"}
photo() { # X Y COLOUR: a framed picture with its heading above it
  printf "fill %s stroke #202040 stroke-width 3 rectangle %d,%d %d,%d " "$3" "$1" "$2" $(($1 + 60)) $(($2 + 44))
  printf "fill white stroke #202040 stroke-width 2 rectangle %d,%d %d,%d " "$1" $(($2 - 13)) $(($1 + 28)) $(($2 - 3))
}
svg_photo() { # the same in SVG
  printf '  <rect x="%d" y="%d" width="60" height="44" fill="%s" stroke="#202040" stroke-width="3"/>\n' "$1" "$2" "$3"
  printf '  <rect x="%d" y="%d" width="28" height="10" fill="white" stroke="#202040" stroke-width="2"/>\n' "$1" $(($2 - 13))
}
draw="fill #c0c0ff stroke #5a5a9a stroke-width 6 roundrectangle 8,16 247,239 20,20 "
draw="$draw fill #40407a stroke none roundrectangle 64,32 191,56 4,4 "
draw="$draw $(photo 28 80 '#e06060') $(photo 98 80 '#60c060') $(photo 168 80 '#6080e0')"
draw="$draw $(photo 28 152 '#e0c040') $(photo 98 152 '#c060c0') $(photo 168 152 '#40c0c0')"
draw="$draw fill #c0ffc0 stroke #408040 stroke-width 2 roundrectangle 28,208 227,224 4,4"
convert -size 256x256 xc:none -draw "$draw" -strip "PNG32:$out"
[ $# -eq 0 ] || exit 0

icons=$here/../data/icons
mkdir -p "$icons"
{
  echo '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">'
  echo '  <rect x="8" y="16" width="239" height="223" rx="20" fill="#c0c0ff" stroke="#5a5a9a" stroke-width="6"/>'
  echo '  <rect x="64" y="32" width="127" height="24" rx="4" fill="#40407a"/>'
  svg_photo 28 80 '#e06060'; svg_photo 98 80 '#60c060'; svg_photo 168 80 '#6080e0'
  svg_photo 28 152 '#e0c040'; svg_photo 98 152 '#c060c0'; svg_photo 168 152 '#40c0c0'
  echo '  <rect x="28" y="208" width="199" height="16" rx="4" fill="#c0ffc0" stroke="#408040" stroke-width="2"/>'
  echo '</svg>'
} >"$icons/talmo.svg"
for size in 16 32 48 64 128; do
  convert "$out" -filter Lanczos -resize "${size}x$size" -strip "PNG32:$icons/talmo-$size.png"
done
