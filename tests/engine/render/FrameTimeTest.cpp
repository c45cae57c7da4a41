// The frame measured and held: both ways of timing a frame give its time on
// the driver the tests run on, and a renderer over its budget draws the 3D
// view smaller and smoothed, yet the same picture, with the interface's
// pixels untouched; fixed again, it draws at the level's best.

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/InterfaceList.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneView.h"
#include "engine/render/gpu/EglContext.h"
#include "engine/render/gpu/FrameTimer.h"
#include "engine/render/gpu/PassState.h"
#include "engine/render/gpu/RenderTarget.h"

namespace wh::test {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

glm::mat4 placed(Vec3 at, Vec3 size) { return glm::scale(glm::translate(glm::mat4(1.0F), at), size); }

// A car-sized box on a wide ground, on High, with one opaque panel of interface.
struct Frame {
    SceneView scene;
    InterfaceList ui;
};

Frame boxOnGround() {
    Frame f;
    f.scene.hasCamera = true;
    f.scene.qualityLevel = 4;
    f.scene.background = Color{0.55F, 0.75F, 0.95F, 1.0F};
    f.scene.cameraPosition = {-6.0F, 6.0F, 12.0F};
    f.scene.cameraRotation = glm::quatLookAtLH(glm::normalize(Vec3(6.0F, -6.0F, -9.0F)), Vec3(0, 1, 0));
    f.scene.shapes.push_back({ShapeForm::Box, placed({0, -0.5F, 0}, {400, 1, 400}), {0.6F, 0.6F, 0.6F, 1}});
    f.scene.shapes.push_back({ShapeForm::Box, placed({0, 0.8F, 2}, {2, 1, 4}), {0.9F, 0.3F, 0.1F, 1}});
    UiCommand panel;
    panel.rect = ScreenRect{10.0F, 10.0F, 60.0F, 20.0F};
    panel.color = Color{0.1F, 0.9F, 0.2F, 1.0F};
    f.ui.push_back(panel);
    return f;
}

class Rig {
public:
    Rig() {
        std::string error;
        EXPECT_NE(EglContext::shared(error), nullptr) << error;
        renderer_ = Renderer::create(WH_SOURCE_CONTENT_DIR, error);
        EXPECT_NE(renderer_, nullptr) << error;
        EXPECT_TRUE(target_.resize(kWidth, kHeight));
    }
    Renderer& renderer() { return *renderer_; }
    std::vector<std::uint8_t> draw(const Frame& f) {
        renderer_->draw(f.scene, f.ui, target_.framebuffer(), kWidth, kHeight);
        return target_.readPixels();
    }

private:
    std::unique_ptr<Renderer> renderer_;
    RenderTarget target_;
};

TEST(FrameTimeTest, BothWaysOfTimingGiveTheFramesTime) {
    std::string error;
    ASSERT_NE(EglContext::shared(error), nullptr) << error;
    RenderTarget target;
    ASSERT_TRUE(target.resize(256, 256));
    for (const bool queries : {true, false}) {
        FrameTimer timer(queries);
        if (queries && timer.method() != FrameTimer::Method::Queries) {
            std::cout << "this driver has no timer queries; the fence is tested alone\n";
            continue;
        }
        std::optional<double> last;
        for (int frame = 0; frame < 120; ++frame) {
            timer.begin();
            PassState pass;
            pass.framebuffer = target.framebuffer();
            pass.width = pass.height = 256;
            beginPass(pass, {Color{0.2F, 0.3F, 0.4F, 1.0F}, true});
            const std::optional<double> ms = timer.end();
            if (timer.method() == FrameTimer::Method::Fence) {
                EXPECT_TRUE(ms.has_value()) << "a fence answers at once";
            }
            if (ms) last = ms;
            usleep(2000);  // the time between frames, against which queries are judged
        }
        // Queries answer a frame or two late, or give way to the fence when
        // their figures cannot be the GPU's (the software driver's can't).
        ASSERT_TRUE(last.has_value()) << (queries ? "queries" : "fence");
        EXPECT_GE(*last, 0.0);
        EXPECT_LT(*last, 1000.0) << (timer.method() == FrameTimer::Method::Queries ? "queries" : "fence");
    }
}

TEST(FrameTimeTest, OverItsBudgetTheViewIsDrawnSmallerAndSmoothedButTheSamePictureAndTheInterfaceSharp) {
    Rig rig;
    const Frame f = boxOnGround();
    const std::vector<std::uint8_t> full = rig.draw(f);
    EXPECT_EQ(rig.renderer().viewResolution().percent, 100);
    EXPECT_FALSE(rig.renderer().viewSmoothed());

    // No frame fits a thousandth of a second: down to High's floor.
    rig.renderer().holdFrameRate(1000, true);
    std::vector<std::uint8_t> held;
    for (int i = 0; i < 600; ++i) held = rig.draw(f);
    const ViewResolution view = rig.renderer().viewResolution();
    EXPECT_EQ(view.percent, 55);
    EXPECT_EQ(view.width, 176);
    EXPECT_TRUE(rig.renderer().viewSmoothed());
    EXPECT_GT(rig.renderer().frameCostMs(), 0.0);

    double difference = 0.0;
    for (std::size_t i = 0; i < full.size(); ++i) difference += std::abs(int(full[i]) - int(held[i]));
    EXPECT_LT(difference / static_cast<double>(full.size()), 6.0) << "the same picture, a little softer";
    // The panel is drawn at full size over it: its inside pixel for pixel.
    for (int y = 12; y < 28; ++y) {
        for (int x = 12; x < 68; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
            ASSERT_EQ(full[at + 1], held[at + 1]) << x << "," << y;
        }
    }

    // Fixed: the level's best at once.
    rig.renderer().holdFrameRate(1000, false);
    rig.draw(f);
    EXPECT_EQ(rig.renderer().viewResolution().percent, 100);
    EXPECT_FALSE(rig.renderer().viewSmoothed());
}

}  // namespace
}  // namespace wh::test
