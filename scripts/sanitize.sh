#!/usr/bin/env bash
# The whole test suite and every scenario under AddressSanitizer and
# UndefinedBehaviorSanitizer, and the threaded tests (ad network, consent, listener lists, posted work)
# under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1
# SDL's off-screen driver would load Mesa's EGL for the window surface and
# unload it at exit, leaving LeakSanitizer blind to what Mesa still holds
# (leaks in "<unknown module>"). Without framebuffer acceleration it is never loaded.
export SDL_FRAMEBUFFER_ACCELERATION=0

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWH_SANITIZE=ON -DWH_BENCH=OFF >/dev/null
cmake --build build-asan --parallel --target wh_tests wheelhouse
# The tests that draw load Mesa's GL driver, which is unloaded at exit with
# allocations of its own still held: LeakSanitizer sees them only as
# "<unknown module>" and cannot tell them from ours. Those tests run with
# every memory check but the leak check; the rest with it. A new suite that
# draws goes into this list.
gpu='WatchReplayTest|Drawing|FrameTimeTest|KeptShadowPicture|Particles|ViewTest|GameScreens|GaragePartsPicture|UiLayout|Renderer|Shader|ScreenInput|Screenshot|WindowRun|GoldenPicture|TextFit|NoSoundDevice'
# The replay round trip plays the whole tour twice over and outlasts the test
# timeout under the sanitizers; the tour itself runs here once, below. The
# install test needs the whole build (the man page), which this one leaves out.
slow='ReplayTest.TheTourAndAMissionOfEachKindEndInTheRecordedState|Install\.'
ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" -E "$gpu|$slow"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" -R "$gpu"
# Every scenario file through the sanitized binary, each on a fresh save, with
# the ad network the tests use.
for scenario in content/scenarios/*.txt; do
  save=$(mktemp -d)
  if ! build-asan/wheelhouse --headless --content content --save-dir "$save" --seed 1 \
      --ads fill=1,latency=0,length=1,fail-open=0 --script "$scenario" >"$save/out.txt" 2>&1; then
    tail -n 40 "$save/out.txt"
    echo "sanitize: $scenario failed under the sanitizers (output above)" >&2
    rm -rf "$save"
    exit 1
  fi
  rm -rf "$save"
done
# A few of them again from extreme stored values, as a damaged or edited save
# holds them: every sum and difference of balances must stay defined. Their
# expectations may fail on such a save (exit 1); a sanitizer's finding may not.
extremes=(
  "set-int coins -2147483648\nset-int gems -2147483648\nset-int Level -5\nset-int LevelFlying -2147483648"
  "set-int coins 2147483647\nset-int gems 2147483647\nset-int Level 2147483647\nset-int selectedPlayer 2147483647"
)
for scenario in frontend-reward-rise frontend gameplay-career-complete gameplay-free-roam; do
  for start in "${extremes[@]}"; do
    save=$(mktemp -d)
    code=0
    build-asan/wheelhouse --headless --content content --save-dir "$save" --script - <<<"$(printf '%b' "$start")" \
      >"$save/out.txt" 2>&1 || code=$?
    if [ "$code" -eq 0 ]; then
      build-asan/wheelhouse --headless --content content --save-dir "$save" --seed 1 \
        --ads fill=1,latency=0,length=1,fail-open=0 --script "content/scenarios/$scenario.txt" >"$save/out.txt" 2>&1 ||
        code=$?
    fi
    if [ "$code" -gt 1 ] || grep -q "runtime error\|Sanitizer" "$save/out.txt"; then
      tail -n 40 "$save/out.txt"
      echo "sanitize: $scenario from an extreme save failed under the sanitizers (output above)" >&2
      rm -rf "$save"
      exit 1
    fi
    rm -rf "$save"
  done
done

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DWH_TSAN=ON -DWH_BENCH=OFF >/dev/null
cmake --build build-tsan --parallel --target wh_tests
# The consent dialogue's tests draw: the software driver rasterises in the
# calling thread here (LP_NUM_THREADS=0), so the race checker watches our
# threads, not the driver's own workers (its mipmap uploads race with them).
LP_NUM_THREADS=0 ctest --test-dir build-tsan --output-on-failure --parallel "$(nproc)" \
  -R 'AdNetwork|AdFacade|Consent|Analytics|ProgressStore|Scheduling.*Posted|Thread'
