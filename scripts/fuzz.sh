#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz", build-fuzz/) and runs bus_fuzz for a bounded time
# on a fresh corpus. Exits non-zero when the fuzzer finds a crash, a leak or a hang; the input that
# did it is kept in build-fuzz/fuzz-artifacts/.
#
#   scripts/fuzz.sh [seconds]     (default 60)
set -euo pipefail

seconds="${1:-60}"
case "$seconds" in
  '' | *[!0-9]*) echo "usage: $0 [seconds]" >&2; exit 2 ;;
esac

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

scripts/setup.sh

cmake --preset fuzz
cmake --build build-fuzz

corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
artifacts="$root/build-fuzz/fuzz-artifacts"
mkdir -p "$artifacts"

echo "fuzz.sh: running bus_fuzz for ${seconds}s"
status=0
build-fuzz/bin/bus_fuzz \
  -dict=fuzz/bus.dict \
  -max_total_time="$seconds" \
  -timeout=10 \
  -print_final_stats=1 \
  -artifact_prefix="$artifacts/" \
  "$corpus" || status=$?
if ((status != 0)); then
  echo "fuzz.sh: bus_fuzz failed (exit $status); inputs in $artifacts" >&2
  ls -l "$artifacts" >&2 || true
  exit "$status"
fi
echo "fuzz.sh: no crash in ${seconds}s"
