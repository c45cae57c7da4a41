#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the window need.
# Safe to run again: it only installs what is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang clang-format clang-tidy pkg-config
  libspdlog-dev libfmt-dev libglm-dev nlohmann-json3-dev libsimdjson-dev libcli11-dev libsqlite3-dev
  libbullet-dev libsdl2-dev libsdl2-ttf-dev libtinygltf-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri libstb-dev xvfb
  libgtest-dev libgmock-dev libbenchmark-dev valgrind
  libopenal-dev libvorbis-dev sox python3 help2man
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
