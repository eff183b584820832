#!/usr/bin/env bash
# PDF pages of wide sheets: `talmo --sheet` writing a PDF of a sheet much wider than a page's own
# pixels (--screen 16384x16384 --mount 3: a sheet 49152 pixels wide), the same sheet as BMP (the
# whole picture, strip by strip), and a PDF at the default screen. Four camera-sized photos
# (4000 x 3000 JPEGs made here), whole processes; medians of wall time and peak memory.
#
#   bench/sheet/pdf.sh BUILD_BIN_DIR [ROUNDS=3]
# BUILD_BIN_DIR: a Release build's bin folder. Needs imagemagick and time.
set -euo pipefail
bin=$(cd "$1" && pwd)
rounds=${2:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/photos"
for i in 1 2 3 4; do
  convert -size 4000x3000 plasma:fractal -seed "$i" -quality 90 "$work/photos/p$i.jpg"
done

# One measured run: appends "wall peak_MB" to the case's figures file.
measure() { # NAME OUTPUT ARGS...
  local name=$1 out=$2; shift 2
  /usr/bin/time -f '%e %M' -o "$work/t" "$bin/talmo" --sheet "$work/photos" --output "$work/$out" "$@" \
    >/dev/null 2>"$work/err" || { echo "failed: $name" >&2; tail -5 "$work/err" >&2; exit 1; }
  awk '{ printf "%.2f %.1f\n", $1, $2 / 1024 }' "$work/t" >>"$work/$name"
  rm -f "$work/$out"
}
median() { # FILE COLUMN
  cut -d' ' -f"$2" "$1" | sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'
}

for r in $(seq "$rounds"); do
  measure wide-pdf wide.pdf --screen 16384x16384 --mount 3
  measure wide-bmp wide.bmp --screen 16384x16384 --mount 3
  measure default-pdf default.pdf
done
echo "== 4 photos of 4000 x 3000, medians of $rounds"
printf '%-46s %8s %9s\n' case 'wall s' 'peak MB'
printf '%-46s %8s %9s\n' "PDF, --screen 16384x16384 --mount 3" "$(median "$work/wide-pdf" 1)" "$(median "$work/wide-pdf" 2)"
printf '%-46s %8s %9s\n' "BMP, the same sheet (49152 x 16317 pixels)" "$(median "$work/wide-bmp" 1)" "$(median "$work/wide-bmp" 2)"
printf '%-46s %8s %9s\n' "PDF, default screen (1024 x 768)" "$(median "$work/default-pdf" 1)" "$(median "$work/default-pdf" 2)"
