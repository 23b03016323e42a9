#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ clang clang-format libclang-rt-14-dev pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libepoxy-dev libsdl2-mixer-dev libfreetype-dev fonts-dejavu-core
  libstb-dev libtinygltf-dev nlohmann-json3-dev libpugixml-dev libphysfs-dev
  libtheora-dev libvorbis-dev libogg-dev libsimpleini-dev
  libegl-mesa0 libgl1-mesa-dri xvfb xauth
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "deps: these packages are missing and I am not root and have no sudo:" >&2
    echo "      ${missing[*]}" >&2
    echo "      install them with apt-get and run again." >&2
    exit 1
  fi
fi

export DEBIAN_FRONTEND=noninteractive
if ! $SUDO apt-get install -y --no-install-recommends "${missing[@]}"; then
  echo "deps: first attempt failed; refreshing the package lists" >&2
  $SUDO apt-get update || true
  if ! $SUDO apt-get install -y --no-install-recommends "${missing[@]}"; then
    echo "deps: apt-get could not install: ${missing[*]}" >&2
    exit 1
  fi
fi
