#!/usr/bin/env bash
# Layout and static checks over the tracked C++ sources: fails on any
# clang-format difference, clang-tidy finding or include that leaves its
# layer (scripts/layer-check.py). Needs the build's compile_commands.json
# (./scripts/test.sh makes it).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${WH_BUILD_DIR:-build}
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
# GL and EGL are called from the GPU layer only.
if git grep -nE '\be?gl[A-Z][A-Za-z0-9]*\(' -- '*.cpp' '*.h' ':!engine/render/gpu/'; then
  echo "GL or EGL called outside engine/render/gpu/"
  exit 1
fi
# The product's sources; tests and benchmarks are checked by the compiler only,
# and compiler warnings are the compiler's (-w).
run-clang-tidy -quiet -p "$build" -j "${WH_JOBS:-$(nproc)}" -extra-arg=-w "$PWD/(engine|game|app)/" >"$build/clang-tidy.log" 2>&1 || {
  grep -E 'warning:|error:' "$build/clang-tidy.log" | sort -u
  echo "clang-tidy found problems (full output in $build/clang-tidy.log)"
  exit 1
}
echo "clang-format and clang-tidy: clean"
WH_JOBS=${WH_JOBS:-$(nproc)} python3 scripts/layer-check.py "$build"
