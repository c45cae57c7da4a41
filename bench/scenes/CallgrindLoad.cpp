// One load of the gameplay scene with its first frame, for instruction
// counting: run alone under callgrind with collection on inside
// measuredGameplayLoad only,
//
//   valgrind --tool=callgrind --collect-atstart=no
//     --toggle-collect='wh::bench::measuredGameplayLoad*'
//     build/wh_bench --benchmark_filter='^BM_CallgrindGameplayLoad$'
//
// The splash scene's start-up objects and one earlier load of the scene come
// first, so the templates are cached as in a run that comes back to the town.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/scenes/RealScene.h"

namespace wh::bench {

// Not inlined, so that callgrind can toggle collection on its entry and exit.
__attribute__((noinline)) void measuredGameplayLoad(test::TestEngine& t) {
    t.loadScene("GamePlay");
    t.frame(1.0F / 60.0F);
}

namespace {

void BM_CallgrindGameplayLoad(benchmark::State& state) {
    test::TestEngine t(realContent(true));
    std::string why;
    if (!startScene(t, "GamePlay", why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    t.frame(1.0F / 60.0F);
    for (auto _ : state) measuredGameplayLoad(t);
}
BENCHMARK(BM_CallgrindGameplayLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wh::bench
