#!/usr/bin/env bash
# The thumbnail cache, whole processes, folder in and sheet file out, camera photos (4000 x 3000
# JPEGs), each of these in turn every round (interleaved), medians of wall time, CPU time and peak
# memory:
#   floor     sheet_floor (see run.sh): libjpeg-turbo's 1/8 decode of every photo on two threads,
#             then one JPEG encode of a picture of the sheet's size
#   no-cache  talmo --sheet --no-cache: every photo decoded
#   cold      talmo --sheet with an empty cache: every photo decoded and its thumbnail written
#   warm      talmo --sheet again with the same options: every thumbnail read from the cache
#   changed   talmo --sheet with another heading and mount width: the thumbnails keep their size,
#             so they too come from the cache
#   win-cold, win-warm   the same build in the window (bench_window_build, offscreen), with an
#             empty cache and then with the one it filled
#
#   bench/sheet/cache.sh BUILD_BIN_DIR [PHOTO_DIR] [ROUNDS=3] [COUNTS="100 1000"]
# BUILD_BIN_DIR: a Release build's bin folder (talmo, sheet_floor, bench_window_build, data files). PHOTO_DIR
# holds p100 (made by run.sh) and gets p1000, links to those photos.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "$1" && pwd)
photos=${2:-$HOME/.cache/talmo-photos}
rounds=${3:-3}
counts=${4:-100 1000}
p100=$photos/p100
source "$here/measure.sh"
camera_photos "$p100"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bench() { # COUNT TALMO_SIZE_TWIPS
  local count=$1 size=$2 dir=$photos/p$1
  if [ "$count" != 100 ] && [ "$(ls "$dir"/*.jpg 2>/dev/null | wc -l)" -lt "$count" ]; then
    mkdir -p "$dir"
    for k in $(seq 0 $((count / 100 - 1))); do
      for f in "$p100"/*.jpg; do ln -f "$f" "$dir/c${k}_$(basename "$f")"; done
    done
  fi
  local -a names
  mapfile -t names < <(cd "$dir" && ls *.jpg)
  local runs="floor no-cache cold warm changed win-cold win-warm"
  for t in $runs; do rm -f "$work/$t"; done
  local cache=$work/cache
  talmo_run() { XDG_CACHE_HOME=$cache "$bin/talmo" --sheet "$dir" --size "$size" --output "$work/talmo.jpg" "$@"; }
  window_run() { XDG_CACHE_HOME=$cache "$bin/bench_window_build" "$dir" "$@" >>"$work/window.log"; }
  local small=
  [ "$size" = 4800x3600 ] || small=small
  # The sheet's pixel size, from TALMO's own summary ("（1024 x 9045 ピクセル）").
  local wh
  wh=$(talmo_run --no-cache 2>&1 >/dev/null | sed -n 's/.*（\([0-9]*\) x \([0-9]*\) ピクセル）.*/\1 \2/p')
  W=${wh% *} H=${wh#* }
  floor_run() { (cd "$dir" && "$bin/sheet_floor" "$W" "$H" 80 "${names[@]}"); }
  cat "$dir"/*.jpg >/dev/null # the file cache holds the photos for every run alike
  local defs
  defs="$(declare -f talmo_run floor_run window_run); $(declare -p dir size work bin cache W H names small)"
  for r in $(seq "$rounds"); do
    measure floor bash -c "$defs; floor_run"
    measure no-cache bash -c "$defs; talmo_run --no-cache"
    rm -rf "$cache"
    measure cold bash -c "$defs; talmo_run"
    measure warm bash -c "$defs; talmo_run"
    measure changed bash -c "$defs; talmo_run --heading date --mount 1.5"
    rm -rf "$cache"
    measure win-cold bash -c "$defs; window_run $small"
    measure win-warm bash -c "$defs; window_run $small"
  done
  local entries
  entries=$(du -sm "$cache/talmo/thumbnails" | cut -f1)
  echo "== $count photos, --size $size, sheet $W x $H, cache ${entries} MB, medians of $rounds"
  printf '%-10s %9s %9s %9s\n' run 'wall s' 'cpu s' 'peak MB'
  for t in $runs; do
    printf '%-10s %9s %9s %9s\n' "$t" "$(median "$work/$t" 1)" "$(median "$work/$t" 2)" "$(median "$work/$t" 3)"
  done
  awk -v f="$(median "$work/floor" 1)" -v n="$(median "$work/no-cache" 1)" -v c="$(median "$work/cold" 1)" \
      -v w="$(median "$work/warm" 1)" -v x="$(median "$work/changed" 1)" 'BEGIN {
    printf "cold / floor %.2f (goal <= 1.10)   cold / no-cache %.2f\n", c / f, c / n
    printf "floor / warm %.1f (goal >= 5)   floor / changed %.1f (goal >= 10)\n", f / w, f / x }'
  echo "the window's own build times (cold, warm, alternating):"
  sed 's/^/  /' "$work/window.log"
  rm -f "$work/window.log"
}

for count in $counts; do
  # 100 photos at the default size (320 x 240 pixels); 1000 at 2000 x 1500 twips (133 x 100),
  # as in run.sh: at the default size a 1000-photo sheet is taller than a JPEG can be.
  if [ "$count" -le 100 ]; then bench "$count" 4800x3600; else bench "$count" 2000x1500; fi
done
