#!/usr/bin/env bash
# Sums up the platform's conformance tests (the test programs labelled "conformance", built from the
# same sources for our platform and for Windows) from the ctest logs of a run: how many ran on each
# platform, how many were skipped under Wine, and the cases the sources mark as known Wine
# differences, each with its reason. Usage: conformance-counts.sh [DEFAULT_LOG [WINDOWS_LOG]]
# (scripts/test.sh's build-logs/default.log and build-logs/windows.log by default).
set -euo pipefail
cd "$(dirname "$0")/.."
ours_log=${1:-build-logs/default.log}
windows_log=${2:-build-logs/windows.log}

# ctest's "Label Time Summary" line: "conformance = 1.23 sec*proc (42 tests)".
labelled() {
  [ -f "$1" ] || { echo "no log"; return; }
  sed -n 's/^ *conformance *=.*(\([0-9]*\) tests\{0,1\}).*/\1/p' "$1" | tail -1 | grep . || echo 0
}

marked=$(grep -rn --include='*.cpp' --include='*.h' -A3 'SKIP_KNOWN_WINE_DIFFERENCE(' tests |
  grep -v '#define' | tr -s ' ' | awk '
    /SKIP_KNOWN_WINE_DIFFERENCE\(/ { if (text != "") print text; text = $0; next }
    text != "" && /^[^:]*-[0-9]+- *"/ { sub(/^[^:]*-[0-9]+- */, " "); text = text $0; next }
    { if (text != "") print text; text = "" }
    END { if (text != "") print text }' |
  sed -E 's/^([^:]*):([0-9]*):.*SKIP_KNOWN_WINE_DIFFERENCE\(/\1:\2: /; s/" *"//g; s/\);?$//')
skipped=0
[ -f "$windows_log" ] && skipped=$(grep -c '\*\*\*Skipped' "$windows_log" || true)

echo "conformance: $(labelled "$ours_log") tests on our platform, $(labelled "$windows_log") under Wine" \
  "($skipped skipped there); $(grep -c . <<<"$marked" || true) cases marked as known Wine differences:"
[ -z "$marked" ] || sed 's/^/  /' <<<"$marked"
