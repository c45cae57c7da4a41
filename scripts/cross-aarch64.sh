#!/usr/bin/env bash
# Builds the game for 64-bit ARM Linux with Debian's cross compiler and plays
# the headless tour under user-mode emulation: the phone's processor family,
# checked on every run of CI. Installs what it needs (the cross compiler, qemu,
# the target's multiarch libraries).
#   scripts/cross-aarch64.sh [build | tour | all]   (default: all)
set -euo pipefail
cd "$(dirname "$0")/.."
step=${1:-all}
build=${WH_AARCH64_BUILD_DIR:-build-aarch64}
extra="$PWD/$build/extra"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

target_packages=(
  libc6-dev libsdl2-dev libsdl2-ttf-dev libbullet-dev libopenal-dev libvorbis-dev libsqlite3-dev
  libspdlog-dev libfmt-dev libstb-dev libgles-dev libegl-dev
)
install_packages() {
  local missing=()
  for p in g++-aarch64-linux-gnu qemu-user; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  for p in "${target_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p:arm64" 2>/dev/null | grep -q "install ok installed" || missing+=("$p:arm64")
  done
  [ ${#missing[@]} -eq 0 ] && return
  dpkg --print-foreign-architectures | grep -qx arm64 || $sudo dpkg --add-architecture arm64
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}
# simdjson's development package is not multiarch (it would replace the host's),
# so its target files are unpacked into the build folder instead.
unpack_simdjson() {
  [ -f "$extra/usr/lib/aarch64-linux-gnu/libsimdjson.so" ] && return
  mkdir -p "$extra" "$build/debs"
  (cd "$build/debs" && apt-get download -qq libsimdjson-dev:arm64 'libsimdjson14:arm64')
  for deb in "$build"/debs/*.deb; do dpkg-deb -x "$deb" "$extra"; done
}

if [ "$step" = build ] || [ "$step" = all ]; then
  install_packages
  unpack_simdjson
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWH_WERROR=ON -DWH_TESTS=OFF -DWH_BENCH=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-linux-gnu.cmake" -DWH_CROSS_EXTRA="$extra" >/dev/null
  cmake --build "$build" --parallel "${WH_JOBS:-$(nproc)}" --target wheelhouse
fi
if [ "$step" = tour ] || [ "$step" = all ]; then
  save=$(mktemp -d)
  trap 'rm -rf "$save"' EXIT
  # The target's libraries are found in its multiarch folders under /, the
  # unpacked simdjson through the library path; the log goes to tour.log.
  timeout "${WH_AARCH64_TOUR_SECONDS:-600}" \
    qemu-aarch64 -L / -E LD_LIBRARY_PATH="$extra/usr/lib/aarch64-linux-gnu" "$build/wheelhouse" --headless --seed 7 --save-dir "$save" --content "$PWD/content" \
    --script content/scenarios/tour.txt 2>"$build/tour.log" | tail -n 3
fi
