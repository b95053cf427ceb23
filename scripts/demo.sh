#!/usr/bin/env bash
# Sets up, builds and runs the demonstration: the reference host loads the plug-in and plays
# examples/idle-lock.vps in virtual time, printing every bus call that reaches a host module.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build build
exec build/bin/veilpane-host --trace --script examples/idle-lock.vps
