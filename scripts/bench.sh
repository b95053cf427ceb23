#!/usr/bin/env bash
# Builds the default preset (build/, RelWithDebInfo) and runs the benchmark programs, then ends
# with the table of speed goals, each with the figure of this run (scripts/bench_table.py).
# Figures only: nothing here passes or fails on a time. Extra arguments go to every program, e.g.
#
#   scripts/bench.sh --benchmark_filter=HookedKey
#   scripts/bench.sh --benchmark_repetitions=5
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

scripts/setup.sh

benches=(bench_bus bench_text bench_cxbitmap bench_display bench_edit bench_dialog bench_cxbutton bench_cxedit
  bench_gallery bench_lock bench_script)

cmake --preset default
cmake --build build --target "${benches[@]}" veilpane-host veilpane

results="build/bench-results"
rm -rf "$results"
mkdir -p "$results"

for name in "${benches[@]}"; do
  program="build/bin/$name"
  echo "== $name"
  "$program" --benchmark_out="$results/$name.json" --benchmark_out_format=json "$@"
done

if command -v xvfb-run >/dev/null; then
  # The lock command's frames once more, shown in an SDL window on a virtual X server.
  echo "== bench_lock --sdl (under Xvfb)"
  xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/bench_lock --sdl \
    --benchmark_out="$results/bench_lock_sdl.json" --benchmark_out_format=json "$@"

  # The host idling in a real window: its CPU share over a few seconds once started, its
  # threads and its resident memory.
  echo "== veilpane-host idle (under Xvfb)"
  xvfb-run -a -s "-screen 0 1280x1024x24" scripts/host-idle.sh build/bin/veilpane-host | tee "$results/host_idle.txt"
fi

echo "== goals"
python3 scripts/bench_table.py "$results"
