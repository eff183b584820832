#!/usr/bin/env bash
# The sheet benchmark, whole processes, folder in and sheet file out: `talmo --sheet` against
#   floor    sheet_floor: libjpeg-turbo's 1/8 decode of every photo on two threads in one
#            process, then one JPEG encode of a picture of the sheet's pixel size;
#   vips     vipsthumbnail batched on two processes, then vips arrayjoin to a JPG;
#   montage  ImageMagick's montage with a JPEG size hint, writing a JPG;
# over 100 and 1000 camera photos (4000 x 3000 JPEGs). Rounds run the four in turn (interleaved),
# and the figures are medians of wall time, CPU time (user + system) and peak memory.
#
#   bench/sheet/run.sh BUILD_BIN_DIR [PHOTO_CACHE_DIR] [ROUNDS=3]
# BUILD_BIN_DIR: a Release build's bin folder (talmo, sheet_floor and the data files).
# Needs libvips-tools, imagemagick, time (./talmo.sh test installs them).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "$1" && pwd)
cache=${2:-$HOME/.cache/talmo-photos}
rounds=${3:-3}
p100=$cache/p100
p1000=$cache/p1000
source "$here/measure.sh"
camera_photos "$p100"
if [ "$(ls "$p1000"/*.jpg 2>/dev/null | wc -l)" -lt 1000 ]; then
  mkdir -p "$p1000"
  for k in $(seq 0 9); do
    for f in "$p100"/*.jpg; do ln -f "$f" "$p1000/c${k}_$(basename "$f")"; done
  done
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Debian's ImageMagick policy caps memory far below what a 1000-photo montage needs.
mkdir -p "$work/policy"
cat > "$work/policy/policy.xml" <<'POLICY'
<policymap>
  <policy domain="resource" name="memory" value="8GiB"/>
  <policy domain="resource" name="map" value="8GiB"/>
  <policy domain="resource" name="area" value="2GP"/>
  <policy domain="resource" name="disk" value="16GiB"/>
  <policy domain="resource" name="height" value="256KP"/>
</policymap>
POLICY

bench() { # DIR COUNT TALMO_SIZE_TWIPS THUMB_W THUMB_H ACROSS
  local dir=$1 count=$2 size=$3 tw=$4 th=$5 across=$6
  local -a names
  mapfile -t names < <(cd "$dir" && ls *.jpg)
  rm -f "$work"/talmo "$work"/floor "$work"/vips "$work"/montage
  # Every photo decoded, as on a first build: the thumbnail cache has a benchmark of its own (cache.sh).
  talmo_run() { "$bin/talmo" --sheet "$dir" --size "$size" --output "$work/talmo.jpg" --no-cache; }
  # The sheet's pixel size, from TALMO's own output.
  talmo_run 2>/dev/null
  local wh
  wh=$(MAGICK_CONFIGURE_PATH=$work/policy identify -format '%w %h' "$work/talmo.jpg")
  W=${wh% *} H=${wh#* }
  floor_run() { (cd "$dir" && "$bin/sheet_floor" "$W" "$H" 80 "${names[@]}"); }
  vips_run() {
    rm -rf "$work/vips-thumbs" && mkdir "$work/vips-thumbs"
    (cd "$dir" && printf '%s\n' "${names[@]}" |
      xargs -P2 -n $(((count + 1) / 2)) vipsthumbnail --size "${tw}x${th}" -o "$work/vips-thumbs/%s.jpg")
    (cd "$work/vips-thumbs" && vips arrayjoin "$(printf '%s ' "${names[@]}")" "$work/vips-sheet.jpg" --across "$across" --shim 8)
  }
  montage_run() {
    (cd "$dir" && MAGICK_CONFIGURE_PATH=$work/policy montage -define "jpeg:size=$((tw * 2))x$((th * 2))" \
      -tile "${across}x" -geometry "${tw}x${th}+4+4" "${names[@]}" "$work/montage.jpg")
  }
  cat "$dir"/*.jpg >/dev/null # the file cache holds the photos for every tool alike
  for r in $(seq "$rounds"); do
    measure talmo bash -c "$(declare -f talmo_run); $(declare -p dir size work bin); talmo_run"
    measure floor bash -c "$(declare -f floor_run); $(declare -p dir bin W H names); floor_run"
    measure vips bash -c "$(declare -f vips_run); $(declare -p dir work tw th across count names); vips_run"
    measure montage bash -c "$(declare -f montage_run); $(declare -p dir work tw th across names); montage_run"
  done
  local sheet_mb
  sheet_mb=$(awk -v w="$W" -v h="$H" 'BEGIN { printf "%.1f", w * h * 4 / 1048576 }')
  echo "== $count photos of 4000 x 3000, thumbnails ${tw} x ${th}, sheet $W x $H pixels ($sheet_mb MB of pixels), medians of $rounds"
  printf '%-10s %9s %9s %9s\n' tool 'wall s' 'cpu s' 'peak MB'
  for t in talmo floor vips montage; do
    printf '%-10s %9s %9s %9s\n' "$t" "$(median "$work/$t" 1)" "$(median "$work/$t" 2)" "$(median "$work/$t" 3)"
  done
  awk -v t="$(median "$work/talmo" 1)" -v f="$(median "$work/floor" 1)" -v v="$(median "$work/vips" 1)" \
      -v m="$(median "$work/montage" 1)" -v p="$(median "$work/talmo" 3)" -v s="$sheet_mb" 'BEGIN {
    printf "talmo / floor %.2f (goal <= 1.2)   vips / talmo %.2f (goal >= 2)   montage / talmo %.2f (goal >= 4)\n", t / f, v / t, m / t
    printf "talmo peak %.0f MB = sheet pixels %.0f MB + %.0f MB (goal: under 150 MB beyond the pixels)\n", p, s, p - s }'
}

# 100 photos at the default size (4800 x 3600 twips, 320 x 240 pixels), three across.
[ "${ONLY_1000:-}" = 1 ] || bench "$p100" 100 4800x3600 320 240 3
# 1000 photos at 2000 x 1500 twips (133 x 100 pixels), seven across: at the default size a
# 1000-photo sheet is 88,000 pixels tall, past what a JPEG can hold.
bench "$p1000" 1000 2000x1500 133 100 7
