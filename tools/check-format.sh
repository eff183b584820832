#!/usr/bin/env bash
# Fails when any C or C++ file of the repository is not as clang-format (.clang-format) writes it.
# To fix: clang-format -i $(git ls-files '*.cpp' '*.h' '*.c')
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c')
if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/talmo-format.$$; then
  grep -E '^[^ ].*(error|warning):' /tmp/talmo-format.$$ | cut -d: -f1 | sort -u | sed 's/^/  not formatted: /'
  rm -f /tmp/talmo-format.$$
  echo "To fix: clang-format -i \$(git ls-files '*.cpp' '*.h' '*.c')" >&2
  exit 1
fi
rm -f /tmp/talmo-format.$$
echo "format: ${#files[@]} files as clang-format writes them"
