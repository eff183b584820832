#!/usr/bin/env bash
# Saves a sheet of 100, 744 and 1000 photos (default size, mount one screen wide, 1024 x 768
# screen) as BMP and as JPG with TALMO's own commands, and writes a JPEG of the same pixel size
# from the same thumbnails with `vips arrayjoin`, the nearest peer doing the same work.
# 744 photos make the tallest sheet a JPEG can hold (65398 of 65535 rows); 1000 photos make a
# sheet of about 88000 rows, which only BMP takes.
#
#   bench/save/run.sh BUILD_BIN_DIR [CACHE_DIR]
# Needs imagemagick and libvips-tools. Prints medians of three runs: wall time and peak memory.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "$1" && pwd)
cache=${2:-$HOME/.cache/talmo-save-bench}
config=$here/../../tests/offscreen-1024x768.json
photos=$cache/photos100
thumbs=$cache/thumbs100
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 100 photo-like pictures (plasma fractals: the detail of a photograph for the JPEG coder),
# 640 x 480, made once; folders of N photos link to them in turn.
if [ "$(ls "$photos"/*.jpg 2>/dev/null | wc -l)" -lt 100 ]; then
  mkdir -p "$photos"
  echo "Making 100 pictures in $photos (once)..."
  for i in $(seq -w 1 100); do
    convert -seed "$i" -size 640x480 plasma:fractal -quality 90 "$photos/p$i.jpg"
  done
fi
if [ "$(ls "$thumbs"/*.jpg 2>/dev/null | wc -l)" -lt 100 ]; then
  mkdir -p "$thumbs"
  for f in "$photos"/*.jpg; do vipsthumbnail --size 320x240 -o "$thumbs/%s.jpg[Q=95]" "$f"; done
fi
folder_of() { # N -> a folder of N photos (links)
  local d=$work/p$1
  if [ ! -d "$d" ]; then
    mkdir -p "$d"
    local k=0
    while [ $k -lt "$1" ]; do
      for f in "$photos"/*.jpg; do
        [ $k -ge "$1" ] && break
        ln -s "$f" "$d/$(printf 'c%04d' $k)_$(basename "$f")"; k=$((k + 1))
      done
    done
  fi
  echo "$d"
}
thumb_list() { # N -> the thumbnails in sheet order
  local k=0 out=()
  while [ $k -lt "$1" ]; do
    for f in "$thumbs"/*.jpg; do [ $k -ge "$1" ] && break; out+=("$f"); k=$((k + 1)); done
  done
  echo "${out[*]}"
}
median3() { printf '%s\n' "$@" | sort -n | sed -n 2p; }

talmo_save() { # N FORMAT -> "ms peak_mb delta_mb width height"
  local line
  line=$(QT_QPA_PLATFORM="offscreen:configfile=$config" "$bin/bench_save" "$(folder_of "$1")" "$2" "$work/out" 2>/dev/null | head -n1)
  rm -f "$work/out"/sheet.*
  echo "$line" | sed -E 's/.* ([0-9]+)x([0-9]+) .*save ([0-9]+) ms .*peak during ([0-9.]+) MB \(\+([0-9.]+) MB\).*/\3 \4 \5 \1 \2/'
}
vips_join() { # N WIDTH HEIGHT -> "ms peak_mb"
  local n=$1 w=$2 h=$3 rows=$(( ($1 + 2) / 3 ))
  local vs=$(( h / rows )) hs=$(( w / 3 ))
  /usr/bin/time -f '%e %M' -o "$work/time" vips arrayjoin "$(thumb_list "$n")" "$work/vips.jpg[Q=80]" \
    --across 3 --hspacing $hs --vspacing $vs --background 240 >/dev/null
  read -r s kb < "$work/time"
  echo "$(awk -v s="$s" 'BEGIN{printf "%d", s*1000}') $((kb / 1024))"
  rm -f "$work/vips.jpg"
}

printf '%-6s %-4s %14s %10s %12s %12s %10s %10s %8s\n' photos kind "picture" "MB pixels" "TALMO ms" "TALMO peak" "(+ save)" "vips ms" "vips MB"
for n in 100 744 1000; do
  for kind in bmp jpg; do
    if [ "$n" = 1000 ] && [ "$kind" = jpg ]; then continue; fi
    a=($(talmo_save $n $kind)); b=($(talmo_save $n $kind)); c=($(talmo_save $n $kind))
    ms=$(median3 "${a[0]}" "${b[0]}" "${c[0]}"); peak=$(median3 "${a[1]}" "${b[1]}" "${c[1]}")
    delta=$(median3 "${a[2]}" "${b[2]}" "${c[2]}"); w=${a[3]}; h=${a[4]}
    vms=-; vmb=-
    if [ "$kind" = jpg ]; then
      x=($(vips_join $n "$w" "$h")); y=($(vips_join $n "$w" "$h")); z=($(vips_join $n "$w" "$h"))
      vms=$(median3 "${x[0]}" "${y[0]}" "${z[0]}"); vmb=$(median3 "${x[1]}" "${y[1]}" "${z[1]}")
    fi
    printf '%-6s %-4s %14s %10.1f %12s %12s %10s %10s %8s\n' $n $kind "${w}x${h}" \
      "$(awk -v w="$w" -v h="$h" 'BEGIN{print w*h*3/1048576}')" "$ms" "$peak" "$delta" "$vms" "$vmb"
  done
done
# The JPG command refuses the 1000-photo sheet before anything is written.
QT_QPA_PLATFORM="offscreen:configfile=$config" "$bin/bench_save" "$(folder_of 1000)" jpg "$work/out" 2>/dev/null | sed -n 2p || true
