#!/bin/sh
# Draws TALMO's icon, data/talmo.png (256 x 256): a photo sheet of six framed pictures with
# their headings under a title bar, on the operation window's lavender.
# Usage: tools/make-icon.sh [OUTPUT_FILE]   (needs ImageMagick's convert)
set -e
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-"$here/../data/talmo.png"}
photo() { # X Y COLOUR: a framed picture with its heading above it
  printf "fill %s stroke #202040 stroke-width 3 rectangle %d,%d %d,%d " "$3" "$1" "$2" $(($1 + 60)) $(($2 + 44))
  printf "fill white stroke #202040 stroke-width 2 rectangle %d,%d %d,%d " "$1" $(($2 - 13)) $(($1 + 28)) $(($2 - 3))
}
draw="fill #c0c0ff stroke #5a5a9a stroke-width 6 roundrectangle 8,16 247,239 20,20 "
draw="$draw fill #40407a stroke none roundrectangle 64,32 191,56 4,4 "
draw="$draw $(photo 28 80 '#e06060') $(photo 98 80 '#60c060') $(photo 168 80 '#6080e0')"
draw="$draw $(photo 28 152 '#e0c040') $(photo 98 152 '#c060c0') $(photo 168 152 '#40c0c0')"
draw="$draw fill #c0ffc0 stroke #408040 stroke-width 2 roundrectangle 28,208 227,224 4,4"
convert -size 256x256 xc:none -draw "$draw" -strip "PNG32:$out"
