#!/usr/bin/env bash
# Starts the real host in a real window many times and counts the runs whose console never locks.
# Each run: veilpane-host --display sdl on a private Xvfb, logged in from standard input, with a
# short idle timeout and its trace; mouse moves and a key press in its first half second; then a
# bounded wait for the plug-in's lock request ("_FrameWindow _Veilpane") in the trace.
#
# usage: scripts/stress-lock.sh [RUNS] [PARALLEL]
#   RUNS      runs in all (default 500)
#   PARALLEL  runs at a time, each worker with its own Xvfb (default 4)
# Environment: BUILD_DIR (default build; build-asan runs the sanitized host, whose leak reports
# count as non-zero exits), TIMEOUT_MS (default 2000), PATIENCE_S (seconds to wait for the lock
# request, default 10), KEEP (a directory that keeps the trace and errors of the failed runs).
# Not a test: a figure for the idle lock's waits under real time, a window and input.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-500}
parallel=${2:-4}
build=${BUILD_DIR:-build}
timeout_ms=${TIMEOUT_MS:-2000}
patience=${PATIENCE_S:-10}
host="$build/bin/veilpane-host"
# A sanitized build says how its programs run in a window: leak check and preload.
sanitized=()
[ -f "$build/sanitized-window.env" ] && mapfile -t sanitized <"$build/sanitized-window.env"

for program in Xvfb xdotool; do
  command -v "$program" >/dev/null || { echo "stress-lock: $program is not installed (scripts/setup.sh)" >&2; exit 2; }
done
[ -x "$host" ] || { echo "stress-lock: no $host; build first" >&2; exit 2; }
[[ "$runs" =~ ^[0-9]+$ && "$parallel" =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 [RUNS] [PARALLEL]" >&2; exit 2; }

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT

# One worker: its own X server, then its share of the runs one after another. Each run prints one
# line: "locked MS" (milliseconds from the start to the lock request) or "never" / "failed".
worker() {
  local index=$1 count=$2 dir="$work/$1"
  mkdir -p "$dir"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
  local xvfb=$!
  local waited=0
  until [ -s "$dir/display" ]; do
    sleep 0.05
    waited=$((waited + 1))
    [ $waited -lt 200 ] || { echo "stress-lock: Xvfb did not start" >&2; kill $xvfb; return 1; }
  done
  export DISPLAY=":$(cat "$dir/display")"
  for ((run = 0; run < count; ++run)); do
    one_run "$dir" "$index-$run"
  done
  kill $xvfb 2>/dev/null || true
  wait $xvfb 2>/dev/null || true
}

# The first line of the trace file that is the lock request, or nothing.
lock_line() { grep -m1 -E '^[0-9]+ _FrameWindow _Veilpane$' "$1" 2>/dev/null || true; }

one_run() {
  local dir=$1 name=$2
  local trace="$dir/trace" errors="$dir/errors"
  : >"$trace"
  echo "stress" | env "${sanitized[@]}" \
    "$host" --display sdl --password-stdin --timeout-ms "$timeout_ms" --trace >"$trace" 2>"$errors" &
  local pid=$!
  # Input as soon as the window is there: moves over it and a key press. (A search can fail on
  # a window that goes while it looks, so it is repeated.)
  local window="" deadline=$((SECONDS + patience))
  while [ -z "$window" ] && [ $SECONDS -lt $deadline ] && kill -0 $pid 2>/dev/null; do
    window=$(xdotool search --name '^veilpane-host$' 2>/dev/null | head -n1 || true)
    [ -n "$window" ] || sleep 0.05
  done
  if [ -n "$window" ]; then
    xdotool mousemove --window "$window" 40 40 mousemove --window "$window" 300 200 key shift 2>/dev/null || true
  fi
  local line=""
  deadline=$((SECONDS + patience))
  while [ -z "$line" ] && [ $SECONDS -lt $deadline ] && kill -0 $pid 2>/dev/null; do
    sleep 0.1
    line=$(lock_line "$trace")
  done
  kill -INT $pid 2>/dev/null || true
  local code=0
  wait $pid || code=$?
  if [ -z "$window" ]; then
    echo "failed no-window"
  elif [ -n "$line" ]; then
    echo "locked ${line%% *}"
  else
    echo "never"
  fi
  if { [ -z "$window" ] || [ -z "$line" ] || [ $code -ne 0 ]; } && [ -n "${KEEP:-}" ]; then
    mkdir -p "$KEEP"
    cp "$trace" "$KEEP/$name.trace"
    cp "$errors" "$KEEP/$name.errors"
  fi
  [ $code -eq 0 ] || echo "exit $code"
}

for ((w = 0; w < parallel; ++w)); do
  share=$((runs / parallel + (w < runs % parallel ? 1 : 0)))
  [ $share -gt 0 ] && worker $w $share >"$work/result.$w" &
done
wait

cat "$work"/result.* >"$work/all"
locked=$(grep -c '^locked' "$work/all" || true)
never=$(grep -c '^never' "$work/all" || true)
failed=$(grep -c '^failed' "$work/all" || true)
exits=$(grep -c '^exit' "$work/all" || true)
latest=$(grep '^locked' "$work/all" | awk '{ if ($2 > m) m = $2 } END { print m + 0 }')
echo "runs: $((locked + never + failed))  never locked: $never  no window: $failed  non-zero exits: $exits"
echo "latest lock request: ${latest} ms after the start (timeout ${timeout_ms} ms)"
[ "$never" -eq 0 ] && [ "$failed" -eq 0 ] && [ "$exits" -eq 0 ]
