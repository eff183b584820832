#!/bin/sh
# Regenerate the tiling background pictures m1.jpg .. m21.jpg.
# Usage: tools/make-patterns.sh [OUTPUT_DIR]   (default: data/ next to tools/)
set -e
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-"$here/../data"}
exec python3 "$here/make-patterns.py" "$out"
