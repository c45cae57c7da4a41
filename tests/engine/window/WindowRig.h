/*
 * Tests load a scene from JSON, draw it, and then sample or count the pixels kept from that draw.
 * WindowRig owns the engine and the overlays and passes drawing and sampling on to a PictureRig,
 * which can also be built alone and given an engine with each draw. A successful draw replaces the
 * one picture that is kept, and pixel and countUnlike read from it, so a draw has to come before
 * them.
 */
#pragma once
// A test engine with a scene of the test's own, drawn by the real frame
// renderer on the GPU through EGL into a frame buffer at a chosen size and
// read back.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/render/PngFile.h"
#include "engine/render/gpu/EglContext.h"
#include "engine/render/gpu/RenderTarget.h"
#include "engine/sdk/LocalOverlays.h"
#include "engine/window/FrameRenderer.h"
#include "support/TestEngine.h"

namespace wh::test {

// Each of red, green and blue must lie within the tolerance by itself; alpha is not compared. The
// default of 0.03 lets a channel differ by 7 steps of 255 (0.0275) but not by 8 (0.0314).
inline bool near(const Color& a, const Color& b, float tolerance = 0.03F) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

inline std::string describe(const Color& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// The background of a frame without a camera.
inline const Color kNoCamera = SceneView{}.background;

// Draws through a frame renderer of its own into a frame buffer and keeps the pixels.
class PictureRig {
public:
    PictureRig(const std::filesystem::path& contentDir, const ScreenOverlays* overlays) {
        std::string error;
        // EXPECT is used because GoogleTest's ASSERT macros return from the function, which a
        // constructor does not allow. A failure is recorded and construction goes on, which is why
        // draw tests renderer_ for null.
        EXPECT_NE(EglContext::shared(error), nullptr) << error;
        renderer_ = FrameRenderer::create(contentDir, overlays, error);
        EXPECT_NE(renderer_, nullptr) << error;
    }

    // Returns a reference to the one stored picture, so the next successful draw overwrites what
    // the caller sees; copy it to compare two frames. With no renderer, or when the target can't
    // take the size, the earlier picture comes back unchanged.
    const Picture& draw(Engine& engine, int width, int height, ScreenState state = {}) {
        std::string error;
        EglContext::shared(error);
        if (!renderer_ || !target_.resize(width, height)) return picture_;
        renderer_->render(engine, state, target_.framebuffer(), width, height);
        picture_ = Picture{width, height, target_.readPixels()};
        return picture_;
    }

    // Coordinates are cut to whole pixels and clamped to the edges, so a point outside reads the
    // nearest border pixel. Pixels are four bytes each, row after row: in a picture 1280 wide,
    // (10.7, 2) reads from byte (2 * 1280 + 10) * 4 = 10280. The stored alpha is dropped and 1
    // returned.
    Color pixel(float x, float y) const {
        const int ix = std::clamp(static_cast<int>(x), 0, picture_.width - 1);
        const int iy = std::clamp(static_cast<int>(y), 0, picture_.height - 1);
        const std::uint8_t* p =
            &picture_.rgba[(static_cast<std::size_t>(iy) * static_cast<std::size_t>(picture_.width) +
                            static_cast<std::size_t>(ix)) *
                           4];
        return Color{p[0] / 255.0F, p[1] / 255.0F, p[2] / 255.0F, 1.0F};
    }

    // Pixels inside the rectangle that differ from colour.
    int countUnlike(const ScreenRect& r, const Color& colour) const {
        // The rectangle is clipped to the picture and its edges are cut to whole pixels, with
        // right and bottom left out: x from 10.5 to 14.5 covers columns 10 to 13. The tolerance is
        // tighter than near's default, so 5 steps of 255 still match and 6 count as different.
        int n = 0;
        for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(picture_.height, static_cast<int>(r.bottom()));
             ++y) {
            for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(picture_.width, static_cast<int>(r.right()));
                 ++x) {
                if (!near(pixel(static_cast<float>(x), static_cast<float>(y)), colour, 0.02F)) ++n;
            }
        }
        return n;
    }

    const Picture& picture() const { return picture_; }
    FrameRenderer& renderer() { return *renderer_; }
    const ShownFrame& shown() const { return renderer_->lastShown(); }

private:
    std::unique_ptr<FrameRenderer> renderer_;
    RenderTarget target_;
    Picture picture_;
};

class WindowRig {
public:
    explicit WindowRig(const std::string& sceneJson = "", LocalAdNetwork* ads = nullptr,
                       LocalConsent* consent = nullptr)
        : overlays_(ads, consent), pictures_(engine_.contentDir(), &overlays_) {
        if (!sceneJson.empty()) load(sceneJson);
    }

    // Every load writes to the same scene name, "Screen", so a second call replaces the first
    // scene's text before loading it.
    void load(const std::string& sceneJson) {
        engine_.writeScene("Screen", sceneJson);
        EXPECT_TRUE(engine_.loadScene("Screen"));
    }

    // Draws the live scene at width x height.
    const Picture& draw(int width = 1280, int height = 720, ScreenState state = {}) {
        return pictures_.draw(engine_.engine(), width, height, state);
    }

    Color pixel(float x, float y) const { return pictures_.pixel(x, y); }
    int countUnlike(const ScreenRect& r, const Color& colour) const { return pictures_.countUnlike(r, colour); }

    TestEngine& engine() { return engine_; }
    SceneObject& find(const std::string& path) {
        SceneObject* o = engine_.scenes().findByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    const ShownFrame& shown() const { return pictures_.shown(); }
    FrameRenderer& renderer() { return pictures_.renderer(); }
    const Picture& picture() const { return pictures_.picture(); }

private:
    // The order of these members matters: they are built from top to bottom, and pictures_ takes
    // the engine's content folder and the address of overlays_. They are destroyed in reverse, so
    // the renderer goes before the overlays it was given.
    TestEngine engine_;
    LocalOverlays overlays_;
    PictureRig pictures_;
};

}  // namespace wh::test
