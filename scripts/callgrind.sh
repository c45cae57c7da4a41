#!/usr/bin/env bash
# Instruction counts of one gameplay frame under callgrind, twice: the same
# seed, frame time, warm-up frames and input each time, with collection on
# only inside that frame (wh::bench::measuredGameplayFrame), so both runs must
# count exactly the same. Prints both counts and the costliest functions;
# exits 1 when the two counts differ.
#
#   scripts/callgrind.sh [WARM_UP_FRAMES]     (default 120; build in $WH_BUILD_DIR, default build-callgrind)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=${WH_BUILD_DIR:-build-callgrind}
warmup=${1:-120}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWH_BENCH=ON >/dev/null
cmake --build "$build" --parallel --target wh_bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
counts=()
for run in 1 2; do
  out="$work/callgrind.out.$run"
  WH_CALLGRIND_WARMUP=$warmup valgrind --tool=callgrind --collect-atstart=no \
    --toggle-collect='wh::bench::measuredGameplayFrame*' --callgrind-out-file="$out" \
    "$build/wh_bench" --benchmark_filter='^BM_CallgrindGameplayFrame/' >"$work/run.$run.log" 2>&1 || {
    cat "$work/run.$run.log"
    exit 1
  }
  ir=$(awk '/^(summary|totals):/ {print $2; exit}' "$out")
  counts+=("$ir")
  echo "run $run: $ir instructions in one gameplay frame (after $warmup warm-up frames)"
done
echo
callgrind_annotate --threshold=90 "$work/callgrind.out.1" 2>/dev/null | sed -n '/^Ir/,$p' | head -n 25 || true
if [ "${counts[0]}" != "${counts[1]}" ]; then
  echo "the two runs differ: ${counts[0]} and ${counts[1]}" >&2
  exit 1
fi
echo "both runs: ${counts[0]} instructions"
