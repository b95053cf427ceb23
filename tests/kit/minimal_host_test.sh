#!/usr/bin/env bash
# The installed kit, used as a host developer uses it: installs the build tree into a temporary
# prefix, builds examples/minimal-host (a copy, outside the source tree) against that prefix only,
# once with find_package and once with its Makefile through pkg-config, runs each build's
# self-test (an idle lock, the unlock dialog, the password typed, the unlock) and checks the bus
# calls it logs, runs WINDOW_TEST on the first build (the same in a real window, typed by
# xdotool), then asks the CMake package for versions it must accept and refuse.
#   minimal_host_test.sh SOURCE_DIR BUILD_DIR CMAKE GENERATOR CXX "EXTRA_FLAGS" WINDOW_TEST
set -euo pipefail
source_dir=$1 build_dir=$2 cmake=$3 generator=$4 cxx=$5 flags=$6 window_test=$7

work=$(mktemp -d "${TMPDIR:-/tmp}/veilpane-kit.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

"$cmake" --install "$build_dir" --prefix "$prefix" >"$work/install.log"
cp -r "$source_dir/examples/minimal-host" "$work/src"

# What a self-test must log, in this order (extended regular expressions, whole lines): the
# handshake with the host's two entry points, the start with the timeout, the idle time reaching
# the timeout, the lock request, the unlock dialog from the host's template, the password check,
# the unlock, the end of the lock command, the stop, and nothing left behind.
expected=(
  'host: _Veilpane _CreateDllLink _Interface [1-9][0-9]* [1-9][0-9]* 1 -> 1 _Veilpane'
  'host: _Veilpane _Initialize 3000 -> 1'
  'plug-in: _FrameWindow _SetLockTime 3000'
  'plug-in: _FrameWindow _Veilpane'
  'self-test: the dialog "Console locked" is open, typing the password'
  'plug-in: _GlobalData _GetLoginInfo [1-9][0-9]*'
  'plug-in: _FrameWindow _UnVeilpane'
  'host: _Veilpane _Veilpane -> 1'
  'host: _Veilpane _Terminate -> 1'
  'self-test: left behind: 0 windows, 0 timers, 0 hooks, 0 GDI objects, 0 memory blocks'
)
password='kit-Test-pw'

# Runs one build of the example: its self-test passes and logs the expected calls in order,
# never the password; without a password it refuses to start.
check_run() {
  local name=$1 program=$2 log=$work/$1.log status=0
  printf '%s\n' "$password" | "$program" --self-test --timeout-ms 3000 >"$log" 2>&1 || status=$?
  [ "$status" -eq 0 ] || fail "$name: the self-test exited with $status"
  local line=0 pattern found
  for pattern in "${expected[@]}"; do
    found=$(tail -n +"$((line + 1))" "$log" | grep -n -m1 -xE -- "$pattern" | cut -d: -f1 || true)
    if [ -z "$found" ]; then
      fail "$name: no line \"$pattern\" after line $line of its log"
      break
    fi
    line=$((line + found))
  done
  ! grep -qF -- "$password" "$log" || fail "$name: the log shows the password"
  # Its libraries come from the prefix, not from the build tree.
  # (ldd's whole output first: grep -q would stop reading, and pipefail count the broken pipe.)
  local libraries
  libraries=$(ldd "$program")
  grep -q "libveilpane-win32.so.0.1 => $prefix/" <<<"$libraries" || fail "$name: libveilpane-win32 is not the installed one"
  if "$program" --self-test </dev/null >"$work/$name.nopassword.log" 2>&1; then
    fail "$name: ran without a password"
  fi
  grep -q 'no password' "$work/$name.nopassword.log" || fail "$name: no word of the missing password"
  if [ "$failures" -gt 0 ]; then
    echo "--- $name's log:" >&2
    cat "$log" >&2
  fi
}

# find_package(veilpane CONFIG) with nothing but the prefix to search; no package registry.
isolated=(-G "$generator" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
          -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF)
"$cmake" -S "$work/src" -B "$work/cmake-build" "${isolated[@]}" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >"$work/cmake-configure.log"
grep -qx "veilpane_DIR:PATH=$prefix/lib/cmake/veilpane" "$work/cmake-build/CMakeCache.txt" ||
  fail "find_package did not take the package from the prefix"
"$cmake" --build "$work/cmake-build" >"$work/cmake-build.log"
check_run find_package "$work/cmake-build/minimal-host"
if MINIMAL_HOST="$work/cmake-build/minimal-host" "$window_test" >"$work/window.log" 2>&1; then
  grep -q '^\[  PASSED  \] 1 test' "$work/window.log" || fail "in its window: skipped: $(cat "$work/window.log")"
else
  fail "in its window: $(cat "$work/window.log")"
fi

# The Makefile, through pkg-config.
cp -r "$work/src" "$work/make-build"
PKG_CONFIG_PATH="$prefix/lib/pkgconfig" make -C "$work/make-build" CXX="$cxx" CXXFLAGS="-O1 -g $flags" \
  LDFLAGS="$flags" >"$work/make-build.log"
check_run pkg-config "$work/make-build/minimal-host"

# Version requests: this version, with or without its patch level, is accepted; a newer one, or
# (before 1.0) another minor version, is refused.
version=$(sed -n 's/^#define VEILPANE_VERSION "\(.*\)"$/\1/p' "$prefix/include/veilpane/host_bus.h")
for request in "0.1:accepted" "$version:accepted" "0.1.1:refused" "0.2:refused" "1.0:refused" "0.0:refused"; do
  asked=${request%%:*} want=${request##*:} got=refused
  if "$cmake" -S "$source_dir/tests/kit/version_request" -B "$work/version-$asked" "${isolated[@]}" \
    -DREQUEST="$asked" >"$work/version-$asked.log" 2>&1; then
    got=accepted
    grep -q "found veilpane $version in $prefix/lib/cmake/veilpane" "$work/version-$asked.log" ||
      fail "find_package(veilpane $asked) found another package: $(grep 'found veilpane' "$work/version-$asked.log")"
  fi
  [ "$got" = "$want" ] || fail "find_package(veilpane $asked CONFIG) was $got, should be $want (the kit is $version)"
done

[ "$failures" -eq 0 ] || exit 1
echo "kit: the minimal host built against $version with find_package and pkg-config locks and unlocks"
