#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it: in a window when a
# display is present, otherwise the headless tour.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=${WH_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWH_TESTS=OFF -DWH_BENCH=OFF >/dev/null
cmake --build "$build" --parallel --target wheelhouse
exec "$build/wheelhouse" "$@"
