#!/usr/bin/env bash
# Installs what is missing, builds everything warning-free and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=${WH_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWH_WERROR=ON -DWH_TESTS=ON -DWH_BENCH=ON >/dev/null
jobs=${WH_JOBS:-$(nproc)}
cmake --build "$build" --parallel "$jobs"
"$build/wheelhouse" check-content
ctest --test-dir "$build" --output-on-failure --parallel "$jobs"
