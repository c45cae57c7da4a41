// One frame of a scene of 1,000 objects whose components do nothing.

#include <benchmark/benchmark.h>

#include "support/TestEngine.h"

namespace wh::test {
namespace {

class Idle : public Component {
public:
    static constexpr const char* kTypeName = "Idle";
    void update() override {}
};

void BM_FrameOf1000IdleObjects(benchmark::State& state) {
    TestEngineOptions options;
    options.physics = false;
    TestEngine t(options);
    // Ten groups of a hundred, as a scene would nest them.
    for (int g = 0; g < 10; ++g) {
        // The group counts too: 1 group and 99 items make 100 objects, and ten groups give the
        // 1,000, each with an Idle.
        auto& group = t.object("Group" + std::to_string(g));
        for (int i = 0; i < 99; ++i) t.object("Item" + std::to_string(i), &group).addComponent<Idle>();
        group.addComponent<Idle>();
    }
    // One untimed frame first, so that work done only on the first frame stays out of the
    // measurement.
    t.frame();
    for (auto _ : state) t.frame();
}
BENCHMARK(BM_FrameOf1000IdleObjects)->Unit(benchmark::kMicrosecond);

class Ticker : public Component {
public:
    static constexpr const char* kTypeName = "BenchTicker";
    // The callEvery in BM_DelayedCallsDue names this operation by its text, so the two "Tick"
    // strings must stay the same.
    static void operations(OperationList<Ticker>& op) { op("Tick", &Ticker::Tick); }
    void Tick() { ++count; }
    long count = 0;
};

void BM_DelayedCallsDue(benchmark::State& state) {
    TestEngine t;
    auto& ticker = t.object("Caller").addComponent<Ticker>();
    ticker.callEvery("Tick", 0.0F, 1.0F / 120.0F);
    for (auto _ : state) t.frame();
    // Using the count after the loop keeps the calls' effect observable to the optimizer.
    benchmark::DoNotOptimize(ticker.count);
}
BENCHMARK(BM_DelayedCallsDue)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wh::test
