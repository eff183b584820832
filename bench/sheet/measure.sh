# What the sheet benchmarks share (sourced): a measured whole process and the median of figures.
# Both keep their files in $work.

# The 100 camera photos (4000 x 3000 JPEGs) in DIR, made once by the shared photo maker.
camera_photos() { # DIR
  if [ "$(ls "$1"/*.jpg 2>/dev/null | wc -l)" -lt 100 ]; then
    echo "Making 100 photos in $1 (several minutes, once)..."
    bash "$here/../../../shared/tools/make-photo-corpus.sh" "$1" 100 >/dev/null
  fi
}

# One measured run: appends "wall cpu peak_MB" to $work/NAME.
measure() { # NAME COMMAND...
  local name=$1; shift
  /usr/bin/time -f '%e %U %S %M' -o "$work/t" "$@" >/dev/null 2>"$work/err" ||
    { echo "failed: $name" >&2; tail -5 "$work/err" >&2; exit 1; }
  awk '{ printf "%.3f %.3f %.1f\n", $1, $2 + $3, $4 / 1024 }' "$work/t" >>"$work/$name"
}
median() { # FILE COLUMN
  cut -d' ' -f"$2" "$1" | sort -n | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'
}
