#!/usr/bin/env bash
# Installs the Debian 12 packages that veilpane builds, tests and runs with. Installs only what is
# missing, so it is cheap to run again; needs root or sudo when something is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config binutils make
  libfreetype-dev libfontconfig-dev libpng-dev libsdl2-dev libx11-dev libgtest-dev libbenchmark-dev
  fonts-wqy-microhei fonts-dejavu-core
  xvfb xdotool
  clang libclang-rt-14-dev clang-format
  g++-mingw-w64-i686 gcc-mingw-w64-i686 wine wine32:i386 fonts-wine x11-utils openbox
  # windres and the headers it preprocesses with: the Linux build compiles the host's resource script too
  binutils-mingw-w64-i686 mingw-w64-i686-dev
)

# The Windows build runs its 32-bit programs under Wine, whose 32-bit half comes from i386.
need_i386=0
dpkg --print-foreign-architectures | grep -qx i386 || need_i386=1

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && [ $need_i386 -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
[ $need_i386 -eq 0 ] || "${sudo[@]}" dpkg --add-architecture i386
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
