// Drawing one frame at 1280x720 on High through EGL (llvmpipe on a machine
// without a GPU): a small town of shapes with a driving HUD, the same with
// dense models, and the game's own gameplay scene when the content has it,
// at each level's best and with the frame rate held by the view's resolution.
// The goal is 60 frames a second (16.7 ms a frame) within 200 draw calls.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/gpu/Device.h"
#include "engine/render/gpu/EglContext.h"
#include "engine/render/gpu/RenderTarget.h"
#include "engine/sdk/LocalOverlays.h"
#include "engine/window/FrameRenderer.h"
#include "support/TestEngine.h"

namespace wh::bench {
// Not inlined, so that callgrind can count one drawn frame alone
// (scripts/callgrind-draw.sh): with LP_NUM_THREADS=0 the driver rasterises
// in this thread too, so the count is the whole frame's work.
template <class Frames>
__attribute__((noinline)) void measuredDrawFrame(Frames& frames) {
    frames.draw();
}
}  // namespace wh::bench

namespace wh::test {
namespace {

void shape(TestEngine& t, SceneObject* parent, ShapeForm form, Vec3 at, Vec3 size, Color color) {
    auto& o = t.object("Part", parent);
    o.transform().setLocalPosition(at);
    auto& s = o.addComponent<Shape>();
    s.form = form;
    s.size = size;
    s.color = color;
}

void uiElement(TestEngine& t, SceneObject* parent, Vec2 anchor, Vec2 lo, Vec2 hi, const char* text) {
    auto& o = t.object(text, parent);
    auto& r = o.addComponent<UiRect>();
    r.anchorMin = r.anchorMax = anchor;
    r.offsetMin = lo;
    r.offsetMax = hi;
    o.addComponent<Image>().color = Color{0.1F, 0.1F, 0.15F, 0.6F};
    o.addComponent<Label>().text = text;
}

// A 20x20 grid of blocks around roads, seven cars, a HUD; the camera behind
// the first car as the vehicle camera holds it.
void buildTown(TestEngine& t) {
    auto& cam = t.object("Camera");
    cam.transform().setPosition({0.0F, 3.0F, -7.0F});
    cam.transform().lookAt({0.0F, 1.2F, 0.0F});
    cam.addComponent<Camera>();
    auto& town = t.object("Town");
    shape(t, &town, ShapeForm::Box, {0, -0.5F, 0}, {600, 1, 600}, {0.35F, 0.55F, 0.3F, 1});
    for (int i = -10; i < 10; ++i) {
        for (int j = -10; j < 10; ++j) {
            const float x = static_cast<float>(i) * 24.0F + 12.0F;
            const float z = static_cast<float>(j) * 24.0F + 12.0F;
            const float h = 6.0F + static_cast<float>((i * 7 + j * 13) & 15);
            shape(t, &town, ShapeForm::Box, {x, h * 0.5F, z}, {14, h, 14}, {0.7F, 0.65F, 0.6F, 1});
            shape(t, &town, ShapeForm::Wedge, {x, h + 1.0F, z}, {14, 2, 14}, {0.6F, 0.25F, 0.2F, 1});
        }
        shape(t, &town, ShapeForm::Box, {static_cast<float>(i) * 24.0F, 0.01F, 0}, {6, 0.02F, 480},
              {0.2F, 0.2F, 0.22F, 1});
        shape(t, &town, ShapeForm::Box, {0, 0.01F, static_cast<float>(i) * 24.0F}, {480, 0.02F, 6},
              {0.2F, 0.2F, 0.22F, 1});
    }
    for (int c = 0; c < 7; ++c) {
        auto& car = t.object("Car");
        car.transform().setPosition({static_cast<float>(c % 2) * 3.0F - 1.5F, 0.5F, static_cast<float>(c) * 9.0F});
        shape(t, &car, ShapeForm::Box, {0, 0, 0}, {2, 0.8F, 4}, {0.9F, 0.2F, 0.1F, 1});
        shape(t, &car, ShapeForm::Box, {0, 0.7F, -0.3F}, {1.6F, 0.6F, 2}, {0.8F, 0.85F, 0.9F, 1});
        shape(t, &car, ShapeForm::Wedge, {0, 0.6F, -1.9F}, {1.8F, 0.3F, 0.4F}, {0.1F, 0.1F, 0.1F, 1});
        for (int w = 0; w < 4; ++w) {
            shape(t, &car, ShapeForm::Cylinder, {(w & 1) ? 1.0F : -1.0F, -0.2F, (w & 2) ? 1.3F : -1.3F},
                  {0.8F, 0.3F, 0.8F}, {0.1F, 0.1F, 0.1F, 1});
        }
    }
    for (int p = 0; p < 20; ++p) {
        shape(t, nullptr, ShapeForm::Sphere, {static_cast<float>(p) - 10.0F, 1.0F + 0.1F * static_cast<float>(p), 20},
              {0.4F, 0.4F, 0.4F}, {1, 0.8F, 0.2F, 1});
    }
    auto& hud = t.object("Hud");
    uiElement(t, &hud, {0.5F, 1}, {-200, -80}, {200, -20}, "Park the car in the marked bay");
    uiElement(t, &hud, {0, 1}, {20, -70}, {220, -20}, "Coins 1200");
    uiElement(t, &hud, {1, 1}, {-220, -70}, {-20, -20}, "01:24");
    for (int b = 0; b < 6; ++b) {
        auto& o = t.object("Control", &hud);
        auto& r = o.addComponent<UiRect>();
        r.anchorMin = r.anchorMax = Vec2(b < 3 ? 0.0F : 1.0F, 0.0F);
        const float x = 40.0F + 140.0F * static_cast<float>(b % 3);
        r.offsetMin = {b < 3 ? x : -x - 120.0F, 40};
        r.offsetMax = {b < 3 ? x + 120.0F : -x, 160};
        o.addComponent<OnScreenButton>().control = b == 0 ? Control::Left : b == 1 ? Control::Right : Control::Gas;
    }
}

// Draws frames on the GPU through EGL into a frame buffer, waiting for each
// to finish so that the time is the GPU's too.
class GpuFrames {
public:
    GpuFrames(TestEngine& t, LocalAdNetwork* ads, benchmark::State& state) : t_(t), overlays_(ads, nullptr) {
        std::string error;
        context_ = EglContext::create(error);
        if (context_) renderer_ = FrameRenderer::create(t.contentDir(), &overlays_, error);
        if (!renderer_ || !target_.resize(1280, 720)) state.SkipWithError(("no GPU drawing: " + error).c_str());
    }
    bool ready() const { return renderer_ != nullptr; }
    void timePasses() { renderer_->renderer().timePasses(true); }
    void draw() {
        renderer_->render(t_.engine(), {}, target_.framebuffer(), 1280, 720);
        waitForGpu();
    }
    void draw(const ShownFrame& list) {
        renderer_->renderer().draw(list.scene, list.ui, target_.framebuffer(), 1280, 720);
        waitForGpu();
    }
    // The driver builds its shader variants on first use: a few frames
    // first, so that the loop times drawing alone.
    void warmUp() {
        for (int i = 0; i < 3; ++i) draw();
    }
    void warmUp(const ShownFrame& list) {
        for (int i = 0; i < 3; ++i) draw(list);
    }
    // Holds framesPerSecond by the view's resolution, and draws until the
    // controller has settled (from the level's best to its floor takes it
    // about 250 frames).
    void settle(int framesPerSecond) {
        renderer_->renderer().holdFrameRate(framesPerSecond, true);
        for (int i = 0; i < 400; ++i) draw();
    }
    void reportView(benchmark::State& state) const {
        const Renderer& r = renderer_->renderer();
        state.counters["viewPercent"] = r.viewResolution().percent;
        state.counters["smoothed"] = r.viewSmoothed() ? 1 : 0;
    }
    const ShownFrame& lastShown() const { return renderer_->lastShown(); }
    void report(benchmark::State& state) const {
        const RenderStats& s = renderer_->renderer().stats();
        state.counters["shapes"] = static_cast<double>(renderer_->lastShown().scene.shapes.size());
        state.counters["drawCalls"] = s.drawCalls;
        state.counters["triangles"] = static_cast<double>(s.triangles);
        state.counters["fps"] =
            benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    }
    // Keeps each pass's shortest time over the frames drawn: the other
    // builds sharing the machine only ever make a pass slower.
    void notePasses() {
        const RenderStats& s = renderer_->renderer().stats();
        for (std::size_t i = 0; i < kRenderPassCount; ++i) {
            passMs_[i] = std::min(passMs_[i], s.passMs[i]);
            passCpuMs_[i] = std::min(passCpuMs_[i], s.passCpuMs[i]);
        }
    }
    // Milliseconds until the GPU finished each pass, and of the calling
    // thread's CPU in it (where the driver shades vertices).
    void reportPasses(benchmark::State& state) const {
        static constexpr std::array<const char*, kRenderPassCount> kNames{
            "prepare", "shadow", "opaque", "seeThrough", "particles", "resolve", "sky", "ui"};
        for (std::size_t i = 0; i < kRenderPassCount; ++i) {
            state.counters[std::string(kNames[i]) + "Ms"] = passMs_[i];
            state.counters[std::string(kNames[i]) + "CpuMs"] = passCpuMs_[i];
        }
    }

private:
    TestEngine& t_;
    LocalOverlays overlays_;
    std::unique_ptr<EglContext> context_;
    std::unique_ptr<FrameRenderer> renderer_;
    RenderTarget target_;
    std::array<double, kRenderPassCount> passMs_ = filled(1e9);
    std::array<double, kRenderPassCount> passCpuMs_ = filled(1e9);

    static std::array<double, kRenderPassCount> filled(double v) {
        std::array<double, kRenderPassCount> a{};
        a.fill(v);
        return a;
    }
};

void BM_DrawTownFrame1280x720(benchmark::State& state) {
    TestEngineOptions options;
    options.physics = false;
    TestEngine t(options);
    buildTown(t);
    t.frame();
    GpuFrames frames(t, nullptr, state);
    if (!frames.ready()) return;
    frames.warmUp();
    for (auto _ : state) frames.draw();
    frames.report(state);
}
BENCHMARK(BM_DrawTownFrame1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

// A dense model of about 12,000 triangles: a bumpy ball of quads.
ModelData denseModel() {
    ModelData m;
    m.file = "bench/ball.gltf";
    m.materials.push_back(MeshMaterial{"Paint", Color{0.8F, 0.1F, 0.1F, 1.0F}, -1, 0.3F, 0.0F,
                                       Color{0.0F, 0.0F, 0.0F, 1.0F}, false, MaterialRole::Paint});
    MeshPrimitive p;
    p.material = 0;
    constexpr int kRings = 60;
    constexpr int kSegments = 100;
    for (int r = 0; r <= kRings; ++r) {
        const float phi = 3.14159F * static_cast<float>(r) / kRings;
        for (int i = 0; i <= kSegments; ++i) {
            const float theta = 6.28318F * static_cast<float>(i) / kSegments;
            const Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            p.vertices.push_back({n * (1.0F + 0.03F * std::sin(theta * 9.0F)), n, {0.0F, 0.0F}});
        }
    }
    for (std::uint32_t r = 0; r < kRings; ++r) {
        for (std::uint32_t i = 0; i < kSegments; ++i) {
            const std::uint32_t a = r * (kSegments + 1) + i;
            p.indices.insert(p.indices.end(), {a, a + 1, a + kSegments + 2, a, a + kSegments + 2, a + kSegments + 1});
        }
    }
    m.primitives.push_back(std::move(p));
    m.boundsMin = Vec3(-1.1F);
    m.boundsMax = Vec3(1.1F);
    return m;
}

// The town's frame with ten dense models in view, more than 100,000
// triangles, drawn as the model component will add them.
void BM_DrawTownWithModels1280x720(benchmark::State& state) {
    TestEngineOptions options;
    options.physics = false;
    TestEngine t(options);
    buildTown(t);
    t.frame();
    const ModelData ball = denseModel();
    GpuFrames frames(t, nullptr, state);
    if (!frames.ready()) return;
    frames.draw();
    ShownFrame list = frames.lastShown();
    for (int i = 0; i < 10; ++i) {
        DrawModel m;
        m.model = &ball;
        m.world = glm::translate(glm::mat4(1.0F), Vec3(static_cast<float>(i % 5) * 3.0F - 6.0F, 1.5F,
                                                       6.0F + static_cast<float>(i / 5) * 4.0F));
        m.hasPaint = true;
        m.paint = Color{0.1F, 0.3F, 0.9F, 1.0F};
        list.scene.models.push_back(m);
    }
    frames.warmUp(list);
    for (auto _ : state) frames.draw(list);
    frames.report(state);
}
BENCHMARK(BM_DrawTownWithModels1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

// The game's gameplay scene a second after its start, at the benchmark's
// quality level; false (and the benchmark skipped) while the content has none.
bool startGamePlay(TestEngine& t, benchmark::State& state) {
    if (!t.engine().tree().sceneExists("GamePlay") || !t.loadScene("GamePlay")) {
        state.SkipWithError("the content has no GamePlay scene yet");
        return false;
    }
    t.runFor(1.0);
    t.engine().graphics().setQualityLevel(static_cast<int>(state.range(0)));
    return true;
}

TestEngineOptions realContent() {
    TestEngineOptions options;
    options.realContent = true;
    return options;
}

// The game's gameplay scene, once the content has it.
void BM_DrawGamePlayFrame1280x720(benchmark::State& state) {
    TestEngine t(realContent());
    if (!startGamePlay(t, state)) return;
    GpuFrames frames(t, &t.ads(), state);
    if (!frames.ready()) return;
    frames.warmUp();
    for (auto _ : state) frames.draw();
    frames.report(state);
}
// By quality level: 4 is High, 1 the lowest the game offers.
BENCHMARK(BM_DrawGamePlayFrame1280x720)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the frame rate held by the view's resolution, once settled:
// by quality level and frames a second to hold (60, or 30 to save the
// battery); the view's share of the screen it settled at is viewPercent.
void BM_DrawGamePlayHeld1280x720(benchmark::State& state) {
    TestEngine t(realContent());
    if (!startGamePlay(t, state)) return;
    GpuFrames frames(t, &t.ads(), state);
    if (!frames.ready()) return;
    frames.settle(static_cast<int>(state.range(1)));
    for (auto _ : state) frames.draw();
    frames.report(state);
    frames.reportView(state);
}
BENCHMARK(BM_DrawGamePlayHeld1280x720)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {60, 30}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One frame of the same for instruction counting, after the warm-up.
void BM_CallgrindDrawFrame1280x720(benchmark::State& state) {
    TestEngine t(realContent());
    if (!startGamePlay(t, state)) return;
    GpuFrames frames(t, &t.ads(), state);
    if (!frames.ready()) return;
    frames.warmUp();
    for (auto _ : state) bench::measuredDrawFrame(frames);
    frames.report(state);
}
BENCHMARK(BM_CallgrindDrawFrame1280x720)->DenseRange(0, 5)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same frame pass by pass, each waited for: where the time goes.
void BM_DrawGamePlayPasses1280x720(benchmark::State& state) {
    TestEngine t(realContent());
    if (!startGamePlay(t, state)) return;
    GpuFrames frames(t, &t.ads(), state);
    if (!frames.ready()) return;
    frames.timePasses();
    frames.warmUp();
    for (auto _ : state) {
        frames.draw();
        frames.notePasses();
    }
    frames.report(state);
    frames.reportPasses(state);
}
BENCHMARK(BM_DrawGamePlayPasses1280x720)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

// The main menu over its backdrop of the town, with its traffic under way.
void BM_DrawMenuFrame1280x720(benchmark::State& state) {
    TestEngine t(realContent());
    if (!t.loadScene("Qor_SplashScene")) {
        state.SkipWithError("no splash scene");
        return;
    }
    t.frame();
    if (!t.loadScene("Qor_Menu")) {
        state.SkipWithError("the menu does not load");
        return;
    }
    t.runFor(3.0);
    t.engine().graphics().setQualityLevel(static_cast<int>(state.range(0)));
    GpuFrames frames(t, &t.ads(), state);
    if (!frames.ready()) return;
    for (auto _ : state) frames.draw();
    frames.report(state);
}
BENCHMARK(BM_DrawMenuFrame1280x720)->Arg(4)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace wh::test
