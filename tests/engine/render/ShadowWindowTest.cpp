// The square of ground the shadow map covers follows what the view sees of
// the ground, from the road to high above, and steps by whole texels, a
// few metres at a time.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/ShadowWindow.h"

namespace wh::test {
namespace {

constexpr float kAspect = 16.0F / 9.0F;
const Vec3 kSun = glm::normalize(Vec3(0.35F, 0.85F, -0.4F));

ViewCamera cameraAt(Vec3 position, Vec3 lookAt) {
    SceneView view;
    view.hasCamera = true;
    view.cameraPosition = position;
    view.cameraRotation = glm::quatLookAtLH(glm::normalize(lookAt - position), Vec3(0.0F, 1.0F, 0.0F));
    return ViewCamera(view, kAspect, 900.0F);
}

// Where a point of the screen (x, y from -1 to 1) looks at the ground.
Vec3 groundSeenAt(const ViewCamera& camera, float x, float y) {
    const glm::mat4 back = glm::inverse(camera.viewProjection);
    const glm::vec4 n = back * glm::vec4(x, y, -1.0F, 1.0F);
    const glm::vec4 f = back * glm::vec4(x, y, 1.0F, 1.0F);
    const Vec3 a = Vec3(n) / n.w;
    const Vec3 b = Vec3(f) / f.w;
    return a + (b - a) * (a.y / (a.y - b.y));
}

Vec2 onMap(const ShadowWindow& w, Vec3 world) {
    const glm::vec4 p = w.lightViewProjection * glm::vec4(world, 1.0F);
    return Vec2(p) / p.w;
}

struct Case {
    const char* name;
    Vec3 camera;
    Vec3 lookAt;
};

TEST(ShadowWindowTest, CoversTheGroundTheViewSeesFromTheRoadToHighAbove) {
    const Case cases[] = {
        {"behind the car", {0.0F, 2.6F, -6.8F}, {0.0F, 1.2F, 0.0F}},
        {"60 m up", {0.0F, 60.0F, -50.0F}, {0.0F, 1.2F, 0.0F}},
        {"80 m up over the town", {200.0F, 80.0F, 140.0F}, {200.0F, 1.2F, 200.0F}},
        {"150 m up", {0.0F, 150.0F, -120.0F}, {0.0F, 1.2F, 0.0F}},
    };
    float lastReach = 0.0F;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ViewCamera camera = cameraAt(c.camera, c.lookAt);
        const ShadowWindow w = ShadowWindow::follow(camera, kSun, 2048);
        const Vec2 middle = onMap(w, groundSeenAt(camera, 0.0F, 0.0F));
        EXPECT_LT(std::max(std::fabs(middle.x), std::fabs(middle.y)), 0.6F) << "the middle of the view";
        for (const float x : {-1.0F, 1.0F}) {
            const Vec2 corner = onMap(w, groundSeenAt(camera, x, -1.0F));
            EXPECT_LT(std::max(std::fabs(corner.x), std::fabs(corner.y)), 1.0F) << "a lower corner, x " << x;
        }
        EXPECT_GE(w.reach, lastReach) << "higher sees wider";
        EXPECT_LE(w.reach, ShadowWindow::kFarthestReach);
        lastReach = w.reach;
    }
}

TEST(ShadowWindowTest, AViewAtTheHorizonKeepsTheNearestWindowAhead) {
    const ViewCamera camera = cameraAt({0.0F, 300.0F, 0.0F}, {0.0F, 300.0F, 100.0F});
    const ShadowWindow w = ShadowWindow::follow(camera, kSun, 1024);
    EXPECT_EQ(w.reach, ShadowWindow::kNearestReach);
    EXPECT_NEAR(w.centre.z, ShadowWindow::kNearestReach * 0.5F, 1e-3F);
    EXPECT_EQ(w.centre.y, 0.0F);
}

TEST(ShadowWindowTest, MovesByWholeTexelsSoThatEdgesHoldStill) {
    constexpr int kSize = 2048;
    const ShadowWindow a = ShadowWindow::follow(cameraAt({0.0F, 2.6F, -6.8F}, {0.0F, 1.2F, 0.0F}), kSun, kSize);
    for (const float step : {0.013F, 0.4F, 3.7F}) {
        const ShadowWindow b =
            ShadowWindow::follow(cameraAt({step, 2.6F, -6.8F + step}, {step, 1.2F, step}), kSun, kSize);
        ASSERT_EQ(a.reach, b.reach);
        // The same world point moves on the map by a whole number of texels.
        const Vec2 moved = (onMap(b, Vec3(0.0F)) - onMap(a, Vec3(0.0F))) * (kSize * 0.5F);
        EXPECT_NEAR(moved.x, std::round(moved.x), 0.02F) << step;
        EXPECT_NEAR(moved.y, std::round(moved.y), 0.02F) << step;
    }
}

// The shadows of what stands still are kept while the window stands: driving
// two metres along the road moves it once at most.
TEST(ShadowWindowTest, StandsStillWhileTheCarMovesALittle) {
    int changes = 0;
    glm::mat4 last =
        ShadowWindow::follow(cameraAt({0.0F, 2.6F, -6.8F}, {0.0F, 1.2F, 0.0F}), kSun, 2048).lightViewProjection;
    for (int i = 1; i <= 40; ++i) {
        const float z = 0.05F * static_cast<float>(i);
        const glm::mat4 w =
            ShadowWindow::follow(cameraAt({0.0F, 2.6F, -6.8F + z}, {0.0F, 1.2F, z}), kSun, 2048).lightViewProjection;
        if (w != last) ++changes;
        last = w;
    }
    EXPECT_LE(changes, 1);
}

}  // namespace
}  // namespace wh::test
