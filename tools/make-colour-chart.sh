#!/bin/sh
# Regenerate the colour window's chart, data/colour-chart.png.
# Usage: tools/make-colour-chart.sh [OUTPUT_FILE]   (default: data/colour-chart.png next to tools/)
set -e
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-"$here/../data/colour-chart.png"}
exec python3 "$here/make-colour-chart.py" "$out"
