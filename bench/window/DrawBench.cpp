// Drawing one frame at 1280x720 on the processor, as the software renderer
// does: a small town of low-poly shapes with a driving HUD, and the game's
// own gameplay scene when the content has it. The goal is 60 frames a second
// (16.7 ms a frame).

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/window/FrameRenderer.h"
#include "engine/window/WindowPresenter.h"
#include "support/TestEngine.h"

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
        o.addComponent<OnScreenButton>().control = b == 0 ? "left" : b == 1 ? "right" : "gas";
    }
}

void BM_DrawTownFrame1280x720(benchmark::State& state) {
    TestEngineOptions options;
    options.physics = false;
    TestEngine t(options);
    buildTown(t);
    t.frame();
    FrameRenderer renderer(FontCache::findFont(t.contentDir()), nullptr, nullptr);
    FrameBuffer picture(1280, 720);
    for (auto _ : state) {
        renderer.render(t.engine(), {}, picture);
        benchmark::DoNotOptimize(picture.pixels());
    }
    state.counters["shapes"] = static_cast<double>(renderer.lastList().scene.shapes.size());
    state.counters["triangles"] = renderer.rasterizer().stats().trianglesDrawn;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawTownFrame1280x720)->Unit(benchmark::kMillisecond);

// The whole window frame on SDL's software renderer (off-screen video, so no
// display is needed): drawing, the texture upload and the present.
void BM_PresentTownFrameSoftwareRenderer1280x720(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    TestEngineOptions options;
    options.physics = false;
    TestEngine t(options);
    buildTown(t);
    t.frame();
    WindowOptions wo;
    wo.contentDir = t.contentDir();
    std::string error;
    auto window = WindowPresenter::create(wo, error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    for (auto _ : state) window->draw(t.engine());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PresentTownFrameSoftwareRenderer1280x720)->Unit(benchmark::kMillisecond);

// The game's gameplay scene, once the content has it.
void BM_DrawGamePlayFrame1280x720(benchmark::State& state) {
    TestEngineOptions options;
    options.realContent = true;
    TestEngine t(options);
    if (!t.engine().tree().sceneExists("GamePlay") || !t.loadScene("GamePlay")) {
        state.SkipWithError("the content has no GamePlay scene yet");
        return;
    }
    t.runFor(1.0);
    FrameRenderer renderer(FontCache::findFont(t.contentDir()), &t.ads(), nullptr);
    FrameBuffer picture(1280, 720);
    for (auto _ : state) {
        renderer.render(t.engine(), {}, picture);
        benchmark::DoNotOptimize(picture.pixels());
    }
    state.counters["shapes"] = static_cast<double>(renderer.lastList().scene.shapes.size());
    state.counters["triangles"] = renderer.rasterizer().stats().trianglesDrawn;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawGamePlayFrame1280x720)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wh::test
