#!/usr/bin/env bash
# Starts the host (the program given) in a real window, lets it settle, then prints one line: its
# CPU share over five idle seconds, its thread count and its resident memory. Run it on an X
# server (scripts/bench.sh runs it under Xvfb).
set -euo pipefail

"$1" --display sdl >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT

ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
sleep 3
start=$(ticks)
sleep 5
end=$(ticks)
hz=$(getconf CLK_TCK)
threads=$(awk '/^Threads:/ { print $2 }' "/proc/$pid/status")
rss=$(awk '/^VmRSS:/ { printf "%.0f", $2 / 1024 }' "/proc/$pid/status")
awk -v used="$((end - start))" -v hz="$hz" -v threads="$threads" -v rss="$rss" \
  'BEGIN { printf "%.2f%% CPU, %d threads, %d MB\n", 100 * used / hz / 5, threads, rss }'
