#!/usr/bin/env bash
# Times steps through 100 camera photos (4000 x 3000 JPEGs) in the single view, mode 1 on a
# 1024 x 768 screen, with the look-ahead and without it, each photo decoded whole or at the size
# shown, and prints memory while stepping.
#
#   bench/viewer/run.sh BUILD_BIN_DIR [PHOTO_CACHE_DIR]
# Build without sanitizers for figures that mean something, e.g.
#   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALMO_TESTS=OFF && cmake --build build/bench
#   bench/viewer/run.sh build/bench/bin
# The photos are the benchmark corpus bench/sheet uses (made once, cached).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "$1" && pwd)
cache=${2:-$HOME/.cache/talmo-photos}
p100=$cache/p100
if [ "$(ls "$p100"/*.jpg 2>/dev/null | wc -l)" -lt 100 ]; then
  echo "Making 100 photos in $p100 (several minutes, once)..."
  bash "$here/../../../shared/tools/make-photo-corpus.sh" "$p100" 100 >/dev/null
fi
cat "$p100"/*.jpg >/dev/null # warm the file cache
echo "== stepping through 100 photos of 4000 x 3000, mode 1, 1024 x 768"
# Each decode every way, one right after the other, so that a machine busy with other work
# weighs on all alike: whole (decoded whole, then scaled down), scaled on one thread (decoded at
# the size shown, the whole picture following only when the picture stays on show), and scaled
# with a picture wanted now decoded in two bands on two threads while a processor is idle.
for lookahead in --no-lookahead ""; do
  "$bin/bench_viewer" "$p100" --whole $lookahead
  "$bin/bench_viewer" "$p100" --one-thread $lookahead
  "$bin/bench_viewer" "$p100" $lookahead
done
