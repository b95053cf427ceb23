#!/usr/bin/env bash
# Fails when a C or C++ source of the tree differs from what clang-format makes of it (.clang-format),
# and names the files. `scripts/check-format.sh --fix` formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')
if [ "${1:-}" = --fix ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 20 clang-format -i
  exit 0
fi
bad=$(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 1 sh -c \
  'clang-format --dry-run --Werror "$0" >/dev/null 2>&1 || echo "$0"')
if [ -n "$bad" ]; then
  echo "check-format: not formatted (run scripts/check-format.sh --fix):" >&2
  echo "$bad" | sort >&2
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
