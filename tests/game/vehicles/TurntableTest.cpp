// The showroom's turntable: turns at its speed while the selection screen
// shows, eases home the short way in the garage and holds there.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "game/vehicles/Turntable.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

// The table's heading in degrees, -180 .. 180, from where its front points.
float heading(const SceneObject& o) {
    const Vec3 f = o.transform().localRotation() * Vec3(0.0F, 0.0F, 1.0F);
    return glm::degrees(std::atan2(f.x, f.z));
}

TEST(TurntableTest, TurnsWhileTheSelectionShowsAndEasesHomeTheShortWayInTheGarage) {
    TestEngine t;
    SceneObject& selection = t.object("SelectionUI");
    SceneObject& table = t.object("Table");
    table.transform().setLocalRotation(eulerDegrees(Vec3(0.0F, 30.0F, 0.0F)));
    auto& turn = table.addComponent<Turntable>();
    turn.speed = 20.0F;
    turn.whileShown = selection.handle();
    t.frame();
    const float start = heading(table);
    for (int i = 0; i < 60; ++i) t.frame();
    EXPECT_NEAR(std::remainder(heading(table) - start, 360.0F), 20.0F, 0.5F) << "one second at 20 degrees a second";

    // Round past the half turn: home is the short way, back through 180.
    for (int i = 0; i < 60 * 9; ++i) t.frame();
    const float far = std::remainder(heading(table) - 30.0F, 360.0F);
    ASSERT_LT(far, -100.0F) << "200 degrees on reads as -160";
    selection.setActive(false);
    float last = far;
    for (int i = 0; i < 120; ++i) {
        t.frame();
        const float now = std::remainder(heading(table) - 30.0F, 360.0F);
        EXPECT_LE(std::fabs(now), std::fabs(last) + 1e-3F) << "homing never swings away";
        last = now;
    }
    EXPECT_NEAR(heading(table), 30.0F, 0.1F) << "home at the authored heading";
    for (int i = 0; i < 60; ++i) t.frame();
    EXPECT_NEAR(heading(table), 30.0F, 0.1F) << "and holds there";

    selection.setActive(true);
    for (int i = 0; i < 30; ++i) t.frame();
    EXPECT_NEAR(std::remainder(heading(table) - 30.0F, 360.0F), 10.0F, 0.5F) << "turns again from home";
}

}  // namespace
}  // namespace wh::test
