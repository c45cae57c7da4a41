// Drawn parts that move with their vehicle: wheels roll forward and steer the
// way the car turns, propellers spin, limbs swing only while walking, the
// body sways on its springs, flames flicker on their own, and a part with no
// vehicle (the showroom) stays as it was authored.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/vehicle/InputLayer.h"
#include "engine/vehicle/VehicleRigs.h"
#include "platform/drawing.h"

namespace wh::test {
namespace {

PartMotion& part(PhysicsEngine& fx, const char* name, SceneObject* parent, MotionKind kind) {
    SceneObject& o = fx.object(name, Vec3(0.0F), parent);
    o.transform().setLocalPosition(Vec3(0.8F, 0.35F, 1.2F));
    auto& m = o.addComponent<PartMotion>();
    m.kind = kind;
    return m;
}

// Where the part's axle and up point, in its parent's space.
Vec3 axleOf(const PartMotion& m) { return m.object().transform().localRotation() * Vec3(1.0F, 0.0F, 0.0F); }
Vec3 upOf(const PartMotion& m) { return m.object().transform().localRotation() * Vec3(0.0F, 1.0F, 0.0F); }
Vec3 noseOf(const PartMotion& m) { return m.object().transform().localRotation() * Vec3(0.0F, 0.0F, 1.0F); }

TEST(PartMotion, WheelsRollForwardAndSteerTheWayTheCarTurns) {
    PhysicsEngine fx;
    ground(fx, 2000.0F);
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F, 0.5F, 0.0F));
    PartMotion& front = part(fx, "Front", &car.root, MotionKind::SteeredWheel);
    PartMotion& rear = part(fx, "Rear", &car.root, MotionKind::Wheel);
    PartMotion& showroom = part(fx, "Showroom", nullptr, MotionKind::SteeredWheel);
    showroom.object().transform().setLocalRotation(glm::angleAxis(0.5F, Vec3(0.0F, 0.0F, 1.0F)));
    const Quat authored = showroom.object().transform().localRotation();
    fx.step(30);
    EXPECT_NEAR(upOf(rear).y, 1.0F, 1e-4F) << "a standing car's wheels stand still";

    fx.input().setKey(Control::Gas, true);
    fx.runUntil(10.0, [&] { return car.controller.forwardSpeed() > 3.0F; });
    // Rolling forward, the top of a wheel moves toward the front: after a
    // short moment its up vector leans forward.
    const float before = std::atan2(upOf(rear).z, upOf(rear).y);
    fx.step(1);
    const float after = std::atan2(upOf(rear).z, upOf(rear).y);
    float rolled = after - before;
    if (rolled < -3.14159F) rolled += 6.28318F;
    EXPECT_GT(rolled, 0.0F);
    EXPECT_LT(rolled, 1.0F);

    fx.input().setKey(Control::Right, true);
    const float heading = headingDegrees(car.root);
    fx.step(30);
    const float turned = headingDegrees(car.root) - heading;
    ASSERT_NE(turned, 0.0F);
    // The front wheel points further round the same way as the car turns; the rear one does not steer.
    const float frontYaw = std::atan2(-axleOf(front).z, axleOf(front).x);
    EXPECT_GT(frontYaw * turned, 0.0F);
    EXPECT_NEAR(glm::degrees(std::fabs(frontYaw)), 30.0F, 3.0F);
    EXPECT_NEAR(axleOf(rear).z, 0.0F, 1e-4F);

    EXPECT_EQ(showroom.object().transform().localRotation(), authored);
}

TEST(PartMotion, PropellersSpinAtIdleAndLimbsSwingOnlyWhenWalking) {
    PhysicsEngine fx;
    ground(fx, 400.0F);
    Rig plane = vehicle(fx, "Plane", VehicleKind::Aircraft, Vec3(0.0F, 0.5F, 0.0F));
    PartMotion& prop = part(fx, "Prop", &plane.root, MotionKind::Propeller);
    Rig walker = vehicle(fx, "Walker", VehicleKind::OnFoot, Vec3(20.0F, 0.5F, 0.0F));
    PartMotion& leg = part(fx, "Leg", &walker.root, MotionKind::Limb);
    fx.step(20);
    EXPECT_LT(upOf(prop).y, 0.9999F) << "an idling propeller turns";
    EXPECT_NEAR(upOf(leg).y, 1.0F, 1e-4F) << "standing, the legs hang straight";
}

TEST(PartMotion, TheBodyDipsBrakingSquatsPullingAwayLeansOutOfTurnsAndSettles) {
    PhysicsEngine fx;
    ground(fx, 2000.0F);
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F, 0.5F, 0.0F));
    PartMotion& body = part(fx, "Body", &car.root, MotionKind::Body);
    body.amount = 4.0F;
    const Vec3 rest = body.object().transform().localPosition();
    float mostTilt = 0.0F;
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            fx.step(1);
            mostTilt = std::max(mostTilt, std::acos(std::clamp(upOf(body).y, -1.0F, 1.0F)));
        }
    };
    run(30);
    EXPECT_NEAR(noseOf(body).y, 0.0F, 1e-3F) << "a standing car sits level";

    fx.input().setKey(Control::Gas, true);
    run(15);
    EXPECT_GT(noseOf(body).y, 0.0F) << "pulling away lifts the nose";
    fx.runUntil(10.0, [&] { return car.controller.forwardSpeed() > 12.0F; });
    fx.input().setKey(Control::Gas, false);
    fx.input().setKey(Control::Brake, true);
    run(12);
    EXPECT_LT(noseOf(body).y, 0.0F) << "braking dips the nose";

    fx.input().setKey(Control::Brake, false);
    fx.input().setKey(Control::Gas, true);
    fx.input().setKey(Control::Right, true);
    const float heading = headingDegrees(car.root);
    run(50);
    const float turned = headingDegrees(car.root) - heading;
    ASSERT_GT(std::fabs(turned), 5.0F);
    // The car started facing +z, so the turn's centre is on the side it turned to; the top leans away.
    EXPECT_LT(upOf(body).x * turned, 0.0F) << "a turn leans the body out of the bend";

    fx.input().setKey(Control::Gas, false);
    fx.input().setKey(Control::Right, false);
    fx.input().setKey(Control::Brake, true);
    fx.runUntil(20.0, [&] { return std::fabs(car.controller.forwardSpeed()) < 0.01F; });
    run(150);
    EXPECT_NEAR(upOf(body).y, 1.0F, 1e-4F) << "stopped, the springs settle";
    EXPECT_NEAR(glm::length(body.object().transform().localPosition() - rest), 0.0F, 1e-3F);
    EXPECT_LT(mostTilt, 0.13F) << "the body never leans over further than its springs allow";
}

TEST(PartMotion, FlamesFlickerOnTheirOwnWithinTheirStretch) {
    PhysicsEngine fx;
    PartMotion& a = part(fx, "FlameA", nullptr, MotionKind::Flicker);
    PartMotion& b = part(fx, "FlameB", nullptr, MotionKind::Flicker);
    a.amount = b.amount = 20.0F;
    b.phase = 120.0F;
    a.object().transform().setLocalScale(Vec3(2.0F));
    float lowest = 10.0F;
    float highest = 0.0F;
    int differ = 0;
    for (int i = 0; i < 120; ++i) {
        fx.step(1);
        const float h = a.object().transform().localScale().y / 2.0F;
        lowest = std::min(lowest, h);
        highest = std::max(highest, h);
        differ += std::fabs(h - b.object().transform().localScale().y) > 1e-3F ? 1 : 0;
    }
    EXPECT_LT(lowest, 0.95F);
    EXPECT_GT(highest, 1.05F);
    EXPECT_GE(lowest, 0.8F - 1e-4F) << "a flame stretches at most by its amount";
    EXPECT_LE(highest, 1.2F + 1e-4F);
    EXPECT_GT(differ, 100) << "flames out of phase do not move together";
}

}  // namespace
}  // namespace wh::test
