#!/usr/bin/env bash
# Builds the default preset (build/, RelWithDebInfo) and runs the benchmark programs. Figures
# only: nothing here passes or fails on a time. Extra arguments go to every program, e.g.
#
#   scripts/bench.sh --benchmark_filter=HookedKey
#   scripts/bench.sh --benchmark_format=json
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

scripts/setup.sh

benches=(bench_bus bench_text bench_cxbitmap bench_display bench_edit bench_dialog bench_cxbutton bench_cxedit
  bench_gallery bench_lock bench_script)

cmake --preset default
cmake --build build --target "${benches[@]}"

for name in "${benches[@]}"; do
  program="build/bin/$name"
  echo "== ${program#build/bin/}"
  "$program" "$@"
done

# The lock command's frames once more, shown in an SDL window on a virtual X server.
if command -v xvfb-run >/dev/null; then
  echo "== bench_lock --sdl (under Xvfb)"
  xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench_lock --sdl "$@"
fi
