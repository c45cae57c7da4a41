#!/usr/bin/env bash
# Instruction counts of one drawn gameplay frame at 1280x720 through EGL, per
# quality level, under callgrind: the software driver rasterises in the
# calling thread (LP_NUM_THREADS=0), so the count holds all of its work, and
# collection is on only inside that frame (wh::bench::measuredDrawFrame),
# after warm-up frames that build the driver's shader variants.
#
#   scripts/callgrind-draw.sh [LEVEL...]     (default 0 to 5; build in $WH_BUILD_DIR, default build-callgrind)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=${WH_BUILD_DIR:-build-callgrind}
levels=("$@")
[ ${#levels[@]} -gt 0 ] || levels=(0 1 2 3 4 5)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWH_BENCH=ON >/dev/null
cmake --build "$build" --parallel "${WH_JOBS:-4}" --target wh_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for level in "${levels[@]}"; do
  out="$work/callgrind.out.$level"
  LP_NUM_THREADS=0 valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*measuredDrawFrame*' \
    --callgrind-out-file="$out" "$build/wh_bench" \
    --benchmark_filter="^BM_CallgrindDrawFrame1280x720/$level/" >"$work/run.$level.log" 2>&1 || {
    cat "$work/run.$level.log"
    exit 1
  }
  ir=$(awk '/^(summary|totals):/ {print $2; exit}' "$out")
  counters=$(grep -o 'drawCalls=[0-9]* .*triangles=[0-9.k]*' "$work/run.$level.log" | sed 's/fps=[^ ]* //; s/shapes=[^ ]* //')
  echo "level $level: $ir instructions in one drawn frame ($counters)"
done
