// The sound update of one frame with 32 playing sources, on OpenAL Soft's
// null output (it mixes nothing, so only the main thread's work is timed).
// Every source moves and changes its pitch and volume each frame, as the
// engine notes of driven cars do.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/drawing.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

void BM_SoundUpdateWith32Sources(benchmark::State& state) {
    const auto conf =
        std::filesystem::temp_directory_path() / ("wheelhouse-null-" + std::to_string(::getpid()) + ".conf");
    std::ofstream(conf) << "[general]\ndrivers=null\n";
    ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    TestEngineOptions options;
    options.realContent = true;  // the game's own sound files
    options.sound = true;
    options.physics = false;
    TestEngine t(options);
    std::filesystem::remove(conf);
    if (!t.engine().sound().hasDevice()) {
        state.SkipWithError("OpenAL Soft's null output did not open");
        return;
    }
    t.object("Camera").addComponent<Camera>();
    constexpr std::array<const char*, 4> kClips = {"car0-engine-idle", "car0-engine-mid", "car0-engine-high",
                                                   "tyre-squeal"};
    constexpr int kSources = 32;
    std::array<SoundSource*, kSources> sources{};
    for (int i = 0; i < kSources; ++i) {
        auto& s = t.object("Source" + std::to_string(i)).addComponent<SoundSource>();
        s.clip = AudioClip{kClips[static_cast<std::size_t>(i) % kClips.size()]};
        s.spatial = true;
        sources[static_cast<std::size_t>(i)] = &s;
    }
    t.frame();
    if (t.engine().sound().voiceCount() != kSources) {
        state.SkipWithError("not every source got a voice");
        return;
    }
    float phase = 0.0F;
    for (auto _ : state) {
        phase += 0.01F;
        for (int i = 0; i < kSources; ++i) {
            SoundSource& s = *sources[static_cast<std::size_t>(i)];
            const float f = static_cast<float>(i);
            s.transform().setPosition(Vec3(f * 3.0F + phase, 0.0F, 10.0F + phase * 2.0F));
            s.pitch = 1.0F + 0.3F * std::sin(phase + f);
            s.volume = 0.5F + 0.4F * std::cos(phase + f);
        }
        t.engine().sound().update(t.scenes());
    }
    state.counters["voices"] = static_cast<double>(t.engine().sound().voiceCount());
}
BENCHMARK(BM_SoundUpdateWith32Sources)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace wh::test
