// The game's real scenes headless: the cost of one frame of each (with the
// physics world and without it), the time to load each and run its first
// frame (and the parse alone), and the headless tour's game time against
// real time.
//
//   wh_bench --benchmark_filter='Scene|Tour'
//
// A frame is 1/60 s of game time. A scene that moves on by itself (the
// splash loads the menu) is started again, outside the timing, whenever it
// has gone.

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "bench/scenes/RealScene.h"
#include "engine/runtime/Engine.h"
#include "engine/scenefile/ParsedFile.h"
#include "engine/vehicle/VehicleControls.h"
#include "game/progress/Qor_SecretData.h"

namespace wh::bench {
namespace {

constexpr float kFrame = 1.0F / 60.0F;
constexpr int kWarmUpFrames = 120;

enum class Drive { Idle, Gas };

void sceneFrame(benchmark::State& state, const std::string& scene, bool physics, Drive drive) {
    test::TestEngine t(realContent(physics));
    std::string why;
    if (!startScene(t, scene, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    auto hold = [&] {
        if (drive != Drive::Gas) return;
        t.engine().controls().input().setKey(Control::Gas, true);
    };
    hold();
    t.frames(kWarmUpFrames, kFrame);
    long restarts = 0;
    for (auto _ : state) {
        t.frame(kFrame);
        if (t.scenes().activeSceneName() != scene) {
            state.PauseTiming();
            startScene(t, scene, why);
            hold();
            ++restarts;
            state.ResumeTiming();
        }
    }
    long objects = 0;
    t.scenes().forEachActive([&](SceneObject&) {
        ++objects;
        return true;
    });
    state.counters["active_objects"] = static_cast<double>(objects);
    state.counters["restarts"] = static_cast<double>(restarts);
}

void sceneLoad(benchmark::State& state, const std::string& scene) {
    test::TestEngine t(realContent(true));
    std::string why;
    if (!startScene(t, scene, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    double frameSeconds = 0;
    for (auto _ : state) {
        // Read, parse and build the file, replace the scene, then its first frame.
        t.loadScene(scene);
        const auto start = std::chrono::steady_clock::now();
        t.frame(kFrame);
        frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // The first frame's share: it sets up the physics world's colliders.
    state.counters["first_frame_ms"] = benchmark::Counter(frameSeconds * 1000.0, benchmark::Counter::kAvgIterations);
}

// Reading and parsing the scene's file alone.
void sceneParse(benchmark::State& state, const std::string& scene) {
    const std::string path = std::string(WH_SOURCE_CONTENT_DIR) + "/scenes/" + scene + ".json";
    std::string error;
    for (auto _ : state) {
        auto file = ParsedFile::read(path, scene, error);
        if (!file) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(file);
    }
}

// The tour of content/scenarios/tour.txt, start to end, as `wheelhouse
// --headless` plays it.
void BM_Tour(benchmark::State& state) {
    std::ifstream in(std::string(WH_SOURCE_CONTENT_DIR) + "/scenarios/tour.txt");
    if (!in) {
        state.SkipWithError("the content has no scenarios/tour.txt yet");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    const ScenarioScript script = parseScenario(text.str());
    double gameSeconds = 0;
    double realSeconds = 0;
    int failed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto t = std::make_unique<test::TestEngine>(realContent(true));
        t->loadScene("Qor_SplashScene");
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        t->frame(kFrame);
        std::ostringstream out;
        ScenarioRunner runner(t->engine(), t->ads(), out);
        failed += runner.run(script);
        realSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        gameSeconds += t->engine().clock().realTime();
        state.PauseTiming();
        t.reset();
        state.ResumeTiming();
    }
    if (failed > 0) state.SkipWithError("the tour has failing lines");
    const double runs = static_cast<double>(state.iterations());
    state.counters["game_s"] = gameSeconds / runs;
    state.counters["real_s"] = realSeconds / runs;
    state.counters["x_real_time"] = realSeconds > 0 ? gameSeconds / realSeconds : 0;
}
BENCHMARK(BM_Tour)->Unit(benchmark::kMillisecond)->Iterations(3);

const bool kRegistered = [] {
    for (const std::string& scene : gameScenes()) {
        benchmark::RegisterBenchmark(("BM_SceneFrame/" + scene + "/physics").c_str(), [scene](benchmark::State& s) {
            sceneFrame(s, scene, true, Drive::Idle);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_SceneFrame/" + scene + "/no_physics").c_str(), [scene](benchmark::State& s) {
            sceneFrame(s, scene, false, Drive::Idle);
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_SceneLoad/" + scene).c_str(), [scene](benchmark::State& s) {
            sceneLoad(s, scene);
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_SceneParse/" + scene).c_str(), [scene](benchmark::State& s) {
            sceneParse(s, scene);
        })->Unit(benchmark::kMillisecond);
    }
    // A car on the gas through the town, with the physics it meets.
    benchmark::RegisterBenchmark("BM_SceneFrame/GamePlay/physics_driving", [](benchmark::State& s) {
        sceneFrame(s, "GamePlay", true, Drive::Gas);
    })->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
}  // namespace wh::bench
