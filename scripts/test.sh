#!/usr/bin/env bash
# Sets up and passes the tests: the default build, the sanitizer build, and a short fuzz run.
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

scripts/fuzz.sh "${FUZZ_SECONDS:-60}"
