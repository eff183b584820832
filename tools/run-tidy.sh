#!/usr/bin/env bash
# clang-tidy (.clang-tidy) over the program's own sources, in parallel, with the compile commands
# of a configured build folder. Fails on any finding.
#   tools/run-tidy.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
tidy=$(command -v run-clang-tidy-14 || command -v run-clang-tidy)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# run-clang-tidy takes regular expressions over the database's file names: our sources only.
if ! "$tidy" -p "$build" -j "$jobs" -quiet "^$here/src/.*\\.cpp\$" >"$log" 2>&1 ||
   grep -q -E '(warning|error): .*\[[a-z]+-' "$log"; then
  grep -E -A3 '(warning|error): .*\[[a-z]+-' "$log" | sed 's/\x1b\[[0-9;]*m//g'
  echo "clang-tidy: findings above" >&2
  exit 1
fi
echo "tidy: $(grep -c '^clang-tidy' "$log") files, no findings"
