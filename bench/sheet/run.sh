#!/usr/bin/env bash
# Times a sheet build of 100 and of 1000 camera photos (4000 x 3000 JPEGs) against the floor
# (libjpeg's own 1/8 decode) and two thumbnailers, on the same files, and prints the ratios.
#
#   bench/sheet/run.sh BUILD_BIN_DIR [PHOTO_CACHE_DIR]
# Needs libjpeg-turbo-progs, libvips-tools, imagemagick (./talmo.sh test installs them).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "$1" && pwd)
cache=${2:-$HOME/.cache/talmo-photos}
p100=$cache/p100
p1000=$cache/p1000
if [ "$(ls "$p100"/*.jpg 2>/dev/null | wc -l)" -lt 100 ]; then
  echo "Making 100 photos in $p100 (several minutes, once)..."
  bash "$here/../../../shared/tools/make-photo-corpus.sh" "$p100" 100 >/dev/null
fi
if [ "$(ls "$p1000"/*.jpg 2>/dev/null | wc -l)" -lt 1000 ]; then
  mkdir -p "$p1000"
  for k in $(seq 0 9); do
    for f in "$p100"/*.jpg; do ln -f "$f" "$p1000/c${k}_$(basename "$f")"; done
  done
fi

TIMEFORMAT=%R
# Seconds of wall time; a command that fails is reported and ends the benchmark.
seconds() {
  local out
  out=$({ time "$@" >/dev/null 2>/tmp/talmo-bench-err; } 2>&1) || { echo "failed: $*" >&2; cat /tmp/talmo-bench-err >&2; exit 1; }
  echo "$out"
}
median3() { printf '%s\n' "$@" | sort -n | sed -n 2p; }
run3() { local a b c; a=$(seconds "$@"); b=$(seconds "$@"); c=$(seconds "$@"); median3 "$a" "$b" "$c"; }

floor() { (cd "$1" && ls *.jpg | xargs -P2 -n1 sh -c 'djpeg -scale 1/8 "$0" >/dev/null'); }
vips() { (cd "$1" && ls *.jpg | xargs -P2 -n1 sh -c 'vipsthumbnail --size 320x240 -o /tmp/talmo-bench-vips/%s.jpg "$0"'); }
label_font=$(fc-match -f '%{file}' sans-serif)
montage_all() { MAGICK_CONFIGURE_PATH=$policy montage -font "$label_font" -define jpeg:size=640x480 -label '%f' -tile 5x -geometry 320x240+4+4 "$1"/*.jpg /tmp/talmo-bench-montage.jpg; }
talmo_build() { QT_QPA_PLATFORM=offscreen "$bin/bench_sheet" "$1"; }

policy=$(mktemp -d)
cat > "$policy/policy.xml" <<'POLICY'
<policymap>
  <policy domain="resource" name="memory" value="4GiB"/>
  <policy domain="resource" name="area" value="1GP"/>
</policymap>
POLICY
mkdir -p /tmp/talmo-bench-vips
cat "$p100"/*.jpg >/dev/null # warm the file cache

echo "== 100 photos of 4000 x 3000"
talmo_build "$p100"
t_talmo=$(run3 talmo_build "$p100")
t_floor=$(run3 floor "$p100")
t_vips=$(run3 vips "$p100")
t_montage=$(seconds montage_all "$p100")
printf 'TALMO (whole process) %6.2f s\nfloor (djpeg 1/8 x2)  %6.2f s\nvipsthumbnail x2      %6.2f s\nmontage               %6.2f s\n' \
  "$t_talmo" "$t_floor" "$t_vips" "$t_montage"
awk -v t="$t_talmo" -v f="$t_floor" -v v="$t_vips" -v m="$t_montage" 'BEGIN{
  printf "TALMO / floor %.2f (target <= 1.3)   TALMO / vipsthumbnail %.2f (target < 1)   montage / TALMO %.2f (target >= 3)\n", t/f, t/v, m/t }'

echo "== 1000 photos of 4000 x 3000"
talmo_build "$p1000"
t_talmo=$(run3 talmo_build "$p1000")
t_floor=$(run3 floor "$p1000")
printf 'TALMO (whole process) %6.2f s\nfloor (djpeg 1/8 x2)  %6.2f s\n' "$t_talmo" "$t_floor"
awk -v t="$t_talmo" -v f="$t_floor" 'BEGIN{ printf "TALMO / floor %.2f (target <= 1.3)\n", t/f }'
rm -rf "$policy" /tmp/talmo-bench-vips /tmp/talmo-bench-montage.jpg
