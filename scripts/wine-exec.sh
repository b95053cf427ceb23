#!/usr/bin/env bash
# Runs one Windows program under Wine inside the session that scripts/wine-session.sh opened (its
# throw-away prefix and display); the emulator through which ctest runs the Windows tests.
set -euo pipefail
if [ -z "${VEILPANE_WINE_SESSION:-}" ]; then
  echo "wine-exec: no Wine session; run this under scripts/wine-session.sh" >&2
  exit 2
fi
# The ANSI code page 936 (GBK): Wine takes it from the locale variables, installed or not.
export LC_ALL=zh_CN.GBK
exec wine "$@"
