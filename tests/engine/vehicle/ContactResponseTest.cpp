// A car against a wall: a glancing hit slides along it and keeps most of its
// speed, a head-on hit bounces back a little, every hit is reported as hard
// as it was (a scrape light), sliding along a wall is no storm of hits, and
// the camera shakes with a hit unless the player asked for reduced motion.
// The figures print, as the feel is measured, not guessed.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/vehicle/ContactResponse.h"
#include "engine/vehicle/VehicleRigs.h"
#include "platform/prefs.h"

namespace wh::test {
namespace {

constexpr float kKmh = 1.0F / 3.6F;

// A long wall whose face is the plane x = 0, facing -x; the car comes at it
// from x = -12 at the angle given (0: along it, 90: head on), already at speed.
Rig carBeforeAWall(PhysicsEngine& fx, float degrees, float fromX) {
    ground(fx);
    fx.wall("Wall", Vec3(5.0F, 3.0F, 0.0F), Vec3(10.0F, 6.0F, 400.0F));
    return vehicle(fx, "Car", VehicleKind::Car, Vec3(fromX, 0.2F, -60.0F), eulerDegrees(Vec3(0.0F, degrees, 0.0F)));
}

struct WallRun {
    PhysicsEngine fx;
    Rig car;
    WallRun(float degrees, float kmh, float fromX = -12.0F) : car(carBeforeAWall(fx, degrees, fromX)) {
        fx.step(30);  // on its wheels
        const Vec3 f = car.root.transform().forward();
        car.body.setVelocity(Vec3(f.x, 0.0F, f.z) * (kmh * kKmh));
        fx.step();
    }
    float speed() const {
        const Vec3 v = car.body.velocity();
        return std::hypot(v.x, v.z);
    }
    // Steps until the first reported hit (or gives up), then returns the
    // speed before it: the step after the one that met the wall reports it.
    float untilHit() {
        float before = speed();
        float now = before;
        for (int i = 0; i < 300 && car.controller.hits() == 0; ++i) {
            before = now;
            now = speed();
            fx.step();
        }
        return before;
    }
};

TEST(ContactResponse, AGlancingHitSlidesAlongTheWallAndKeepsMostOfItsSpeed) {
    WallRun run(30.0F, 50.0F, -6.0F);
    const float before = run.untilHit();
    ASSERT_EQ(run.car.controller.hits(), 1) << "the wall was never met";
    run.fx.step(5);
    const float kept = run.speed() / before;
    run.fx.step(20);  // half a second after the hit, coasting
    const float later = run.speed() / before;
    const float heading =
        glm::degrees(std::atan2(run.car.root.transform().forward().x, run.car.root.transform().forward().z));
    std::printf(
        "30 degree glancing hit at %.0f km/h: %.0f %% of the speed kept, %.0f %% half a second on, coasting; "
        "heading %.1f degrees\n",
        before * 3.6, 100.0 * kept, 100.0 * later, heading);
    EXPECT_GT(kept, 0.6F);
    EXPECT_LT(kept, 0.9F) << "a hit costs something";
    EXPECT_EQ(run.car.controller.hits(), 1) << "one hit, not a rattle along the wall";
    EXPECT_NEAR(heading, 0.0F, 8.0F) << "turned along the wall";
    EXPECT_GT(run.car.body.velocity().z, 0.5F * before) << "still going along it";
    EXPECT_NEAR(run.car.controller.lastHit().strength, before * std::sin(glm::radians(30.0F)), 2.5F);
    EXPECT_LT(run.car.controller.lastHit().normal.x, -0.9F) << "pushed back off the wall's face";
}

TEST(ContactResponse, AShallowTurnIntoTheRoadsideAtSpeedDrivesOnWithTheGasHeld) {
    WallRun run(15.0F, 75.0F, -4.0F);
    run.fx.input().setKey(Control::Gas, true);
    const float before = run.untilHit();
    ASSERT_EQ(run.car.controller.hits(), 1);
    run.fx.step(25);
    const float halfASecond = run.speed();
    run.fx.step(325);
    std::printf("15 degrees into a wall at %.0f km/h, the gas held: %.0f km/h half a second on, %.0f km/h 7 s later\n",
                before * 3.6, halfASecond * 3.6, run.speed() * 3.6);
    EXPECT_GT(halfASecond, 0.6F * before);
    EXPECT_GT(run.speed(), halfASecond) << "the car drives on along the wall";
}

TEST(ContactResponse, AHeadOnHitBouncesBackALittle) {
    WallRun run(90.0F, 50.0F);
    const float before = run.untilHit();
    ASSERT_EQ(run.car.controller.hits(), 1);
    run.fx.step(5);
    const float back = -run.car.body.velocity().x;
    std::printf("head-on hit at 50 km/h: back off the wall at %.1f km/h\n", back * 3.6);
    EXPECT_GT(back, 0.05F * before);
    EXPECT_LT(back, 0.35F * before) << "a little";
    EXPECT_GT(run.car.controller.lastHit().strength, 0.8F * before);
}

TEST(ContactResponse, AScrapeIsLightAndSlidingAlongTheWallIsNoStormOfHits) {
    WallRun run(10.0F, 30.0F, -2.5F);
    run.untilHit();
    ASSERT_GE(run.car.controller.hits(), 1);
    EXPECT_LT(run.car.controller.lastHit().strength, 3.0F) << "a scrape";
    // Pressing along the wall with the gas held and the wheel turned into it.
    run.fx.input().setKey(Control::Gas, true);
    run.fx.input().setKey(Control::Right, true);
    run.fx.step(100);
    const int hits = run.car.controller.hits();
    EXPECT_LE(hits, 1 + static_cast<int>(2.0F / ContactResponse::kCooldown)) << "at most one a cooldown";
    EXPECT_GT(run.speed(), 3.0F) << "it keeps moving along the wall";
}

TEST(ContactResponse, TheCameraShakesWithAHitUnlessMotionIsReduced) {
    float drift[2] = {0.0F, 0.0F};
    for (int reduced = 0; reduced < 2; ++reduced) {
        WallRun run(90.0F, 40.0F);
        run.fx.engine().prefs().setInt(VehicleCamera::kReducedMotionKey, reduced);
        SceneObject& lens = run.fx.object("CarCamera");
        lens.addComponent<VehicleCamera>();
        run.untilHit();
        // The lens's jolt is its move across the view from frame to frame.
        Vec3 last = lens.transform().position();
        for (int i = 0; i < 10; ++i) {
            run.fx.step();
            const Vec3 now = lens.transform().position();
            drift[reduced] = std::max(drift[reduced], std::fabs(glm::dot(now - last, lens.transform().up())));
            last = now;
        }
    }
    EXPECT_GT(drift[0], 0.05F) << "a hard hit shakes the view";
    EXPECT_LT(drift[1], 0.02F) << "reduced motion: the view stays steady";
}

}  // namespace
}  // namespace wh::test
