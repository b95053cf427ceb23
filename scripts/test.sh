#!/usr/bin/env bash
# Sets up and passes the tests: the default build, the sanitizer build, the Windows build with its
# tests under Wine, and a short run of every fuzz target (FUZZ_SECONDS each, 30 by default). Every
# suite runs even when an earlier one fails; the last line sums them up, and the exit status is
# non-zero when anything failed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/check-format.sh
jobs=$(nproc)
logs=build-logs
mkdir -p "$logs"
trap 'echo "test.sh: stopped by a failing step (line $LINENO); no summary" >&2' ERR

passed=0
failed=0
suites=()
# Runs one ctest suite through the command given, adds its counts to the totals.
suite() {
  local name=$1 status=0 counts
  shift
  "$@" 2>&1 | tee "$logs/$name.log" || status=$?
  counts=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1 \2/p' "$logs/$name.log" | tail -1)
  if [ -z "$counts" ]; then
    counts="1 1"  # ctest did not get as far as its summary: the suite counts as one failure
  fi
  read -r f t <<<"$counts"
  ((status == 0)) || ((f > 0)) || f=1
  passed=$((passed + t - f))
  failed=$((failed + f))
  suites+=("$name $((t - f))/$t")
}

# 32-bit Windows first: cross-built with mingw-w64; the Linux suite runs its host's story under Wine.
cmake --preset windows
cmake --build build-windows -j "$jobs"

cmake --preset default -DVEILPANE_WINDOWS_HOST="$PWD/build-windows/bin/veilpane-host.exe"
cmake --build build -j "$jobs"
suite default ctest --preset default -j "$jobs"

cmake --preset asan
cmake --build build-asan -j "$jobs"
suite asan ctest --preset asan -j "$jobs"

# The Windows tests under Wine, in a throw-away session.
suite windows scripts/wine-session.sh ctest --preset windows -j "$jobs"

fuzz=passed
scripts/fuzz.sh "${FUZZ_SECONDS:-30}" || fuzz=FAILED

trap - ERR
scripts/conformance-counts.sh "$logs/default.log" "$logs/windows.log" || true
echo "test.sh: $passed passed, $failed failed ($(IFS=,; echo "${suites[*]}" | sed "s/,/, /g")); fuzzing $fuzz"
((failed == 0)) && [ "$fuzz" = passed ]
