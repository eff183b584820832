#!/usr/bin/env bash
# Remakes the small pictures of this folder from a corpus photo (ljt-testorig.jpg, 227 x 149),
# with Debian's own tools: ImageMagick, cwebp (webp), heif-enc (libheif-examples), avifenc
# (libavif-bin), exiftool. Usage: make-fixtures.sh CORPUS_DIR
set -euo pipefail
corpus=${1:?corpus folder}
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
convert "$corpus/jpeg/good/ljt-testorig.jpg" -resize '64x42!' -quality 92 photo.jpg
convert "$corpus/jpeg/good/pillow-hopper.jpg" -resize '40x40!' -quality 92 second.jpg
convert photo.jpg -define png:exclude-chunks=date,time photo.png
convert photo.jpg -alpha set -channel A -fx 'i<32 ? 1 : 0.5' +channel alpha.png
cwebp -quiet -q 90 photo.png -o "$here/photo.webp"
cwebp -quiet -q 90 alpha.png -o "$here/alpha.webp"
cp photo.png "$here/photo.png"
convert photo.jpg -compress lzw "$here/photo.tif"
# Stored as is, with the TIFF orientation "right, top": shown turned a quarter clockwise.
convert photo.jpg -compress none -orient RightTop "$here/right-top.tiff"
heif-enc -q 90 photo.jpg -o "$here/photo.heic"
# The EXIF orientation 6 of the JPEG travels into the HEIC's EXIF block, and no irot is made.
cp photo.jpg exif6.jpg
exiftool -q -overwrite_original -n -Orientation=6 exif6.jpg
heif-enc -q 90 exif6.jpg -o "$here/exif6.heic"
# Two pictures in one container: the first is the primary one.
heif-enc -q 90 photo.jpg second.jpg -o "$here/two-images.heif"
# The primary picture with a 32 x 21 thumbnail of its own.
heif-enc -q 90 -t 32 photo.jpg -o "$here/with-thumbnail.heic"
avifenc --min 10 --max 20 -s 8 photo.png "$here/photo.avif" >/dev/null
avifenc --min 10 --max 20 -s 8 alpha.png "$here/alpha.avif" >/dev/null
# Ten bits a sample, turned to eight on the way to the screen.
avifenc --min 10 --max 20 -s 8 -d 10 photo.png "$here/ten-bit.avif" >/dev/null
# irot 1: a quarter turn anti-clockwise.
avifenc --min 10 --max 20 -s 8 --irot 1 photo.png "$here/irot1.avif" >/dev/null
