// One gameplay frame for instruction counting: scripts/callgrind.sh runs
// this alone under callgrind with collection on inside measuredGameplayFrame
// only. Everything that could change the count from run to run is fixed: the
// seed, the frame time, the number of warm-up frames (WH_CALLGRIND_WARMUP,
// 120 by default) and the input (the gas held from the start). Timed natively
// it is one sample of the same frame.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/scenes/RealScene.h"
#include "engine/vehicle/VehicleControls.h"

namespace wh::bench {

constexpr float kCountedFrame = 1.0F / 60.0F;

// Not inlined, so that callgrind can toggle collection on its entry and exit.
__attribute__((noinline)) void measuredGameplayFrame(test::TestEngine& t) { t.frame(kCountedFrame); }

namespace {

void BM_CallgrindGameplayFrame(benchmark::State& state) {
    const char* env = std::getenv("WH_CALLGRIND_WARMUP");
    const int warmUp = env != nullptr && *env != '\0' ? std::atoi(env) : 120;
    test::TestEngine t(realContent(true));
    std::string why;
    if (!startScene(t, "GamePlay", why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    t.engine().controls().input().setKey(Control::Gas, true);
    t.frames(warmUp, kCountedFrame);
    for (auto _ : state) measuredGameplayFrame(t);
    state.counters["warm_up_frames"] = warmUp;
}
BENCHMARK(BM_CallgrindGameplayFrame)->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wh::bench
