// Drawn parts that move with their vehicle: wheels roll forward and steer the
// way the car turns, propellers spin, limbs swing only while walking, and a
// part with no vehicle (the showroom) stays as it was authored.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/vehicle/InputLayer.h"
#include "platform/drawing.h"
#include "vehicle/VehicleRigs.h"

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

}  // namespace
}  // namespace wh::test
