#!/usr/bin/env bash
# Sets up, builds and runs the demonstration: the reference host plays the whole console-lock
# story headless in virtual time (log in, work, idle, lock, a wrong password, the on-screen
# keyboard, unlock), printing every call the bus delivers and writing a picture of
# each stage to build/demo/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset default >/dev/null
cmake --build build --target veilpane-host veilpane
mkdir -p build/demo
exec build/bin/veilpane-host --demo --out build/demo
