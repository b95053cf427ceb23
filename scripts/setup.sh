#!/usr/bin/env bash
# Installs the Debian 12 packages that veilpane builds, tests and runs with. Installs only what is
# missing, so it is cheap to run again; needs root or sudo when something is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config binutils
  libfreetype-dev libfontconfig-dev libpng-dev libsdl2-dev libgtest-dev libbenchmark-dev
  fonts-wqy-microhei fonts-dejavu-core
  xvfb xdotool
  clang libclang-rt-14-dev clang-format
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
