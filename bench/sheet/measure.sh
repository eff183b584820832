# What the sheet benchmarks share (sourced): a measured whole process and the median of figures.
# Both keep their files in $work.

# The 100 camera photos (4000 x 3000 JPEGs) in DIR, made once by the shared photo maker.
camera_photos() { # DIR
  if [ "$(ls "$1"/*.jpg 2>/dev/null | wc -l)" -lt 100 ]; then
    echo "Making 100 photos in $1 (several minutes, once)..."
    bash "$here/../../../shared/tools/make-photo-corpus.sh" "$1" 100 >/dev/null
  fi
}

# The arguments of the 100-photo benchmarks, BUILD_BIN_DIR [PHOTO_CACHE_DIR] [ROUNDS]: sets bin,
# rounds and p100 (the photos, made when missing) and work, a folder removed at the end.
setup_100() { # DEFAULT_ROUNDS ARGS...
  local default_rounds=$1
  shift
  bin=$(cd "$1" && pwd)
  p100=${2:-$HOME/.cache/talmo-photos}/p100
  rounds=${3:-$default_rounds}
  camera_photos "$p100"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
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
