#!/usr/bin/env bash
# The command-line sheet on one core and on two: `talmo --sheet` of 100 camera photos against the
# floor (sheet_floor), each pinned with taskset to one core (Qt then runs one decode worker beside
# the window thread) and left on both (two workers). Rounds run the four in turn (interleaved);
# the figures are medians of wall time, CPU time and peak memory. From the wall times on one and
# two cores it works out, as Amdahl's law does, a serial part S and a parallel part P
# (t1 = S + P, t2 = S + P / 2), and from them an estimate for eight cores, S + P / 8.
#
#   bench/sheet/workers.sh BUILD_BIN_DIR [PHOTO_CACHE_DIR] [ROUNDS=5]
# BUILD_BIN_DIR: a Release build's bin folder (talmo, sheet_floor and the data files).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/measure.sh"
setup_100 5 "$@"
dir=$p100
mapfile -t names < <(cd "$dir" && ls *.jpg)
# Every photo decoded, as on a first build: the thumbnail cache has a benchmark of its own (cache.sh).
"$bin/talmo" --sheet "$dir" --output "$work/talmo.jpg" --no-cache 2>/dev/null
wh=$(identify -format '%w %h' "$work/talmo.jpg")
W=${wh% *} H=${wh#* }
talmo_run() { "$bin/talmo" --sheet "$dir" --output "$work/talmo.jpg" --no-cache; }
floor_run() { (cd "$dir" && "$bin/sheet_floor" "$W" "$H" 80 "${names[@]}"); }
vars="$(declare -f talmo_run floor_run); $(declare -p dir work bin W H names)"
cat "$dir"/*.jpg >/dev/null # the file cache holds the photos for both alike
for r in $(seq "$rounds"); do
  measure talmo1 taskset -c 0 bash -c "$vars; talmo_run"
  measure floor1 taskset -c 0 bash -c "$vars; floor_run"
  measure talmo2 bash -c "$vars; talmo_run"
  measure floor2 bash -c "$vars; floor_run"
done
echo "== 100 photos of 4000 x 3000, sheet $W x $H pixels, medians of $rounds"
printf '%-16s %9s %9s %9s\n' run 'wall s' 'cpu s' 'peak MB'
for t in talmo1 floor1 talmo2 floor2; do
  printf '%-16s %9s %9s %9s\n' "$t" "$(median "$work/$t" 1)" "$(median "$work/$t" 2)" "$(median "$work/$t" 3)"
done
awk -v t1="$(median "$work/talmo1" 1)" -v t2="$(median "$work/talmo2" 1)" \
    -v f1="$(median "$work/floor1" 1)" -v f2="$(median "$work/floor2" 1)" 'BEGIN {
  printf "talmo / floor: %.2f on one core, %.2f on two\n", t1 / f1, t2 / f2
  ts = 2 * t2 - t1; tp = 2 * (t1 - t2); fs = 2 * f2 - f1; fp = 2 * (f1 - f2)
  printf "talmo: serial %.2f s + parallel %.2f s; eight cores %.2f s\n", ts, tp, ts + tp / 8
  printf "floor: serial %.2f s + parallel %.2f s; eight cores %.2f s\n", fs, fp, fs + fp / 8
  printf "talmo / floor on eight cores (estimate): %.2f\n", (ts + tp / 8) / (fs + fp / 8) }'
