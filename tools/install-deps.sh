#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Zibel need, when they are missing.
set -euo pipefail
packages=(
  cmake make g++ g++-mingw-w64-x86-64-posix mingw-w64-tools libtomlplusplus-dev libcli11-dev
  wine wine64 fonts-wine xvfb x11-utils
  googletest libgtest-dev python3 python3-pefile
  clang-14 libclang-rt-14-dev
  xdotool imagemagick
  libbenchmark-dev libpng-dev libspng-dev libstb-dev zlib1g-dev libdeflate-dev pkg-config
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
