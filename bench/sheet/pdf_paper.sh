#!/usr/bin/env bash
# PDF pages for paper against the same sheet as one JPG: `talmo --sheet` over 100 camera photos
# (4000 x 3000 JPEGs, the cache bench/sheet/run.sh makes), headings of the date taken, writing
#   jpg   the sheet as one JPG picture (the window's save);
#   pdf   A4 pages at 300 dpi: photos decoded at the size they print, headings as text;
# whole processes, rounds interleaved; medians of wall time and peak memory (GNU time), and the
# ratio of the medians.
#
#   bench/sheet/pdf_paper.sh BUILD_BIN_DIR [PHOTO_CACHE_DIR] [ROUNDS=5]
# BUILD_BIN_DIR: an optimised build's bin folder without sanitizers (build/gcc/bin will do).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/measure.sh"
setup_100 5 "$@"

sheet_run() { # NAME OUTPUT ARGS...: appends "wall peak_MB" to $work/NAME
  local name=$1 out=$2; shift 2
  /usr/bin/time -f '%e %M' -o "$work/t" "$bin/talmo" --sheet "$p100" --heading taken --output "$work/$out" "$@" \
    >/dev/null 2>"$work/err" || { echo "failed: $name" >&2; tail -5 "$work/err" >&2; exit 1; }
  awk '{ printf "%.2f %.1f\n", $1, $2 / 1024 }' "$work/t" >>"$work/$name"
  [ "$out" = a.pdf ] && pdfinfo "$work/$out" | awk '/^Pages:/ { print $2 }' >"$work/pages"
  rm -f "$work/$out"
}

for r in $(seq "$rounds"); do
  sheet_run jpg a.jpg
  sheet_run pdf a.pdf
done
jw=$(median "$work/jpg" 1) pw=$(median "$work/pdf" 1)
echo "== 100 photos of 4000 x 3000, medians of $rounds interleaved rounds"
printf '%-40s %8s %9s\n' case 'wall s' 'peak MB'
printf '%-40s %8s %9s\n' "JPG, the sheet as one picture" "$jw" "$(median "$work/jpg" 2)"
printf '%-40s %8s %9s\n' "PDF, A4 at 300 dpi ($(cat "$work/pages") pages)" "$pw" "$(median "$work/pdf" 2)"
awk -v j="$jw" -v p="$pw" 'BEGIN { printf "PDF / JPG wall time: %.2f\n", p / j }'
