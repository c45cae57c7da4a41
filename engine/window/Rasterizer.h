#pragma once
// Draws the 3D view into a frame buffer on the processor: flat-shaded
// triangles with one light, a depth buffer, distance haze and near-plane
// clipping, so that it runs the same on any renderer or with no display.

#include <array>
#include <vector>

#include "engine/window/DrawList.h"
#include "engine/window/FrameBuffer.h"

namespace wh {

class Rasterizer {
public:
    static constexpr float kNearPlane = 0.05F;
    static constexpr float kFarPlane = 1500.0F;

    struct Stats {
        int shapesDrawn = 0;
        int trianglesDrawn = 0;
    };

    // Clears to the view's background (a sky gradient when there is a camera)
    // and draws every shape seen by the camera.
    void draw(const SceneView& view, FrameBuffer& target);
    const Stats& stats() const { return stats_; }

    // Where a world point lands on the screen of the last drawn view; false
    // when it is behind the camera.
    bool project(Vec3 world, Vec2& screen) const;

private:
    struct ScreenVertex {
        float x, y, invZ;
    };
    struct Translucent {
        std::array<Vec3, 3> camera;  // camera-space corners
        Color color;
        float depth;
    };

    void drawShape(const DrawShape& shape, FrameBuffer& target);
    void drawTriangle(const std::array<Vec3, 3>& camera, const Color& color, FrameBuffer& target);
    void fill(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const Color& color, bool translucent,
              FrameBuffer& target);

    Stats stats_;
    Vec3 eye_{0.0F};
    Quat toCamera_ = identityRotation();
    float focal_ = 1.0F;
    float centreX_ = 0.0F;
    float centreY_ = 0.0F;
    Color haze_;
    std::vector<Vec3> world_;
    std::vector<Vec3> camera_;
    std::vector<Translucent> translucent_;
};

}  // namespace wh
