#pragma once
// A test engine with a scene of the test's own, drawn by the real frame
// renderer into memory at a chosen size.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/window/FrameRenderer.h"
#include "support/TestEngine.h"

namespace wh::test {

// Compares each channel separately and ignores alpha. On 8-bit channels the default tolerance lets
// through a difference of 7 levels (7/255 is about 0.027) but not 8 (about 0.031).
inline bool near(const Color& a, const Color& b, float tolerance = 0.03F) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

inline std::string describe(const Color& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// The background of a frame without a camera.
inline const Color kNoCamera = SceneView{}.background;

class WindowRig {
public:
    explicit WindowRig(const std::string& sceneJson = "", const LocalAdNetwork* ads = nullptr,
                       const LocalConsent* consent = nullptr)
        : renderer_(FontCache::findFont(engine_.contentDir()), ads, consent) {
        if (!sceneJson.empty()) load(sceneJson);
    }

    void load(const std::string& sceneJson) {
        engine_.writeScene("Screen", sceneJson);
        EXPECT_TRUE(engine_.loadScene("Screen"));
    }

    // Draws the live scene at width x height.
    const FrameBuffer& draw(int width = 1280, int height = 720, ScreenState state = {}) {
        picture_.resize(width, height);
        renderer_.render(engine_.engine(), state, picture_);
        return picture_;
    }

    Color pixel(float x, float y) const { return unpackColor(picture_.at(static_cast<int>(x), static_cast<int>(y))); }

    // Pixels inside the rectangle that differ from colour.
    int countUnlike(const ScreenRect& r, const Color& colour) const {
        int n = 0;
        for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(picture_.height(), static_cast<int>(r.bottom()));
             ++y) {
            for (int x = std::max(0, static_cast<int>(r.x));
                 x < std::min(picture_.width(), static_cast<int>(r.right())); ++x) {
                if (!near(unpackColor(picture_.at(x, y)), colour, 0.02F)) ++n;
            }
        }
        return n;
    }

    TestEngine& engine() { return engine_; }
    SceneObject& find(const std::string& path) {
        SceneObject* o = engine_.scenes().findByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    const DrawList& shown() const { return renderer_.lastList(); }
    FrameRenderer& renderer() { return renderer_; }

private:
    TestEngine engine_;
    FrameRenderer renderer_;
    FrameBuffer picture_;
};

}  // namespace wh::test
