#!/usr/bin/env bash
# Opening a sheet file of COUNT photos against building the same photos: whole processes of the
# command line, each in turn every round (interleaved), medians of wall time, CPU time and peak
# memory:
#   build   talmo --sheet DIR --output a.jpg           the folder's photos laid out and written
#   open    talmo --sheet DIR.talmo --output b.jpg     the saved sheet shown again and written
# both with the thumbnail cache off (every photo decoded: -nocache) and warm (every thumbnail read
# back: -warm). The sheet file is made once, by the build with --save-sheet.
#
#   bench/document/open_sheet.sh BUILD_BIN_DIR [PHOTO_DIR] [ROUNDS=5] [COUNT=1000]
# BUILD_BIN_DIR: a Release build's bin folder (talmo and its data files). PHOTO_DIR: JPEGs, used
# over and over (as links) up to COUNT; by default the 100 camera photos the sheet benchmarks make.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "$1" && pwd)
photos=${2:-$HOME/.cache/talmo-photos/p100}
rounds=${3:-5}
count=${4:-1000}
source "$here/../sheet/measure.sh"
[ -n "${2:-}" ] || camera_photos "$photos"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

dir=$work/p$count
mkdir -p "$dir"
mapfile -t sources < <(ls "$photos"/*.jpg)
[ "${#sources[@]}" -gt 0 ] || { echo "no JPEGs in $photos" >&2; exit 1; }
for i in $(seq 0 $((count - 1))); do
  ln -s "${sources[$((i % ${#sources[@]}))]}" "$dir/$(printf 'p%04d.jpg' "$i")"
done
sheet=$work/sheet.talmo
cache=$work/cache
# A thousand photos at the size menu's smallest item keep the sheet within a JPEG's 65500 rows.
size=2000x1500
"$bin/talmo" --sheet "$dir" --size "$size" --output "$work/a.jpg" --save-sheet "$sheet" --no-cache 2>/dev/null
XDG_CACHE_HOME=$cache "$bin/talmo" --sheet "$dir" --size "$size" --output "$work/a.jpg" 2>/dev/null
cat "$dir"/*.jpg >/dev/null # the file cache holds the photos for every run alike

for r in $(seq "$rounds"); do
  measure build-nocache "$bin/talmo" --sheet "$dir" --size "$size" --output "$work/a.jpg" --no-cache
  measure open-nocache "$bin/talmo" --sheet "$sheet" --output "$work/b.jpg" --no-cache
  measure build-warm env XDG_CACHE_HOME="$cache" "$bin/talmo" --sheet "$dir" --size "$size" --output "$work/a.jpg"
  measure open-warm env XDG_CACHE_HOME="$cache" "$bin/talmo" --sheet "$sheet" --output "$work/b.jpg"
done
cmp -s "$work/a.jpg" "$work/b.jpg" && same="the same bytes" || same="DIFFERENT bytes"

echo "$count photos ($size), $rounds rounds, medians; the two sheets written: $same"
printf '%-15s %10s %10s %10s\n' run wall_s cpu_s peak_MB
for t in build-nocache open-nocache build-warm open-warm; do
  printf '%-15s %10s %10s %10s\n' "$t" "$(median "$work/$t" 1)" "$(median "$work/$t" 2)" "$(median "$work/$t" 3)"
done
for c in nocache warm; do
  awk -v b="$(median "$work/build-$c" 1)" -v o="$(median "$work/open-$c" 1)" -v c="$c" \
    'BEGIN { printf "open / build (%s): %.2f\n", c, o / b }'
done
