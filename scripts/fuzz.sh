#!/usr/bin/env bash
# Builds the libFuzzer targets (preset "fuzz", build-fuzz/) and runs each of them for a bounded
# time on a fresh corpus, starting from its checked-in seeds (fuzz/seeds/TARGET/) with its
# dictionary (fuzz/TARGET.dict) where it has them. Exits non-zero when a fuzzer finds a crash, a
# leak, undefined behaviour or a hang; the input that did it is kept in build-fuzz/fuzz-artifacts/.
#
#   scripts/fuzz.sh [seconds]     seconds per target (default 30); the targets run one after the
#                                 other, so the whole run takes about six times as long
set -euo pipefail

seconds="${1:-30}"
case "$seconds" in
  '' | *[!0-9]*) echo "usage: $0 [seconds per target]" >&2; exit 2 ;;
esac

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

scripts/setup.sh

cmake --preset fuzz
cmake --build build-fuzz

# What system libraries keep for good is no leak of ours (fuzz/lsan.supp).
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

targets=(bus script text bitmap dialog res)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
artifacts="$root/build-fuzz/fuzz-artifacts"
mkdir -p "$artifacts"

for target in "${targets[@]}"; do
  name="${target}_fuzz"
  corpus="$work/$target"
  mkdir -p "$corpus"
  options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1 -artifact_prefix="$artifacts/$target-")
  [[ -f "fuzz/$target.dict" ]] && options+=(-dict="fuzz/$target.dict")
  seeds=()
  [[ -d "fuzz/seeds/$target" ]] && seeds+=("fuzz/seeds/$target")
  echo "fuzz.sh: running $name for ${seconds}s"
  status=0
  "build-fuzz/bin/$name" "${options[@]}" "$corpus" "${seeds[@]}" 2>"$work/$target.log" || status=$?
  grep -E '^(stat::number_of_executed_units|#[0-9]+ +DONE)' "$work/$target.log" || true
  if ((status != 0)); then
    tail -n 60 "$work/$target.log" >&2
    echo "fuzz.sh: $name failed (exit $status); inputs in $artifacts" >&2
    ls -l "$artifacts" >&2 || true
    exit "$status"
  fi
done
echo "fuzz.sh: no finding in ${#targets[@]} targets, ${seconds}s each"
