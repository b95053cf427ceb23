#!/usr/bin/env bash
# Sets up and passes the tests: the default build, the sanitizer build, the Windows build with its
# tests under Wine, and a short fuzz run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/check-format.sh
jobs=$(nproc)

cmake --preset default
cmake --build build -j "$jobs"
ctest --preset default -j "$jobs"

cmake --preset asan
cmake --build build-asan -j "$jobs"
ctest --preset asan -j "$jobs"

# 32-bit Windows: cross-built with mingw-w64, its tests run under Wine in a throw-away session.
cmake --preset windows
cmake --build build-windows -j "$jobs"
scripts/wine-session.sh ctest --preset windows -j "$jobs"

scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
