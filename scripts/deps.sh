#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the game needs.
# Safe to run again: packages already present are left alone.
set -euo pipefail
PACKAGES=(
  cmake g++ make ninja-build pkg-config git python3
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libgles-dev libegl-dev
  libbullet-dev libbox2d-dev librecast-dev
  nlohmann-json3-dev libglm-dev libstb-dev libsqlite3-dev
  fonts-dejavu-core
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth clang-format
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
