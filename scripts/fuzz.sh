#!/usr/bin/env bash
# Runs each fuzz target for a bounded time (seconds, default 60) on its kept
# corpus. A crash leaves its input in build-fuzz/ and fails the run; add it to
# fuzz/corpus/ and turn it into a test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
seconds=${1:-60}
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWH_FUZZ=ON -DWH_TESTS=OFF \
  -DWH_BENCH=OFF >/dev/null
targets="SceneFileFuzz:scene ScenarioFuzz:scenario ReplayFuzz:replay GhostFuzz:ghost ImportFuzz:import"
cmake --build build-fuzz --parallel --target $(for t in $targets; do echo "${t%%:*}"; done)
for target in $targets; do
  name=${target%%:*}
  corpus=fuzz/corpus/${target##*:}
  work=$(mktemp -d)
  echo "fuzzing $name for ${seconds}s"
  (cd build-fuzz && ./"$name" -max_total_time="$seconds" -print_final_stats=1 "$work" "../$corpus" 2>&1 |
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)')
  echo "corpus of $name: $(ls "$corpus" | wc -l) kept, $(ls "$work" | wc -l) found in this run"
  rm -rf "$work"
done
