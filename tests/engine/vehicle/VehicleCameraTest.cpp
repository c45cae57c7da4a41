// The vehicle camera follows the active vehicle or character from behind
// and above by its third-person offset.

#include <gtest/gtest.h>

#include "engine/vehicle/VehicleRigs.h"
#include "engine/vehicle/WaterSource.h"
#include "platform/drawing.h"

namespace wh::test {
namespace {

// Both members are references into the engine fixture, so a rig must not outlive the PhysicsEngine
// it was made from.
struct CameraRig {
    VehicleCamera& camera;
    SceneObject& object;
};

// Nothing tells the camera whom to follow. It picks its vehicle by itself from the controllers in
// the scene, which is why the tests may create it after the vehicles.
CameraRig camera(PhysicsEngine& fx) {
    SceneObject& o = fx.object("CarCamera");
    return {o.addComponent<VehicleCamera>(), o};
}

// The expected values show the default offset, 3 up and 7 back. The car is turned 90 degrees so
// that a camera applying the offset along world axes, without the car's heading, would end up on
// the wrong axis.
TEST(VehicleCamera, SitsBehindAndAboveTheActiveVehicleByItsOffset) {
    PhysicsEngine fx;
    ground(fx);
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(10.0F, 0.5F, 0.0F), eulerDegrees(Vec3(0.0F, 90.0F, 0.0F)));
    CameraRig cam = camera(fx);
    // One step is enough, so the first placement goes straight to the offset and does not glide in
    // from the origin. The car's position is read after that step, so its own settling cancels out
    // of the comparison.
    fx.step();
    const Vec3 at = car.root.transform().position();
    // Facing +x, "behind" is toward -x.
    EXPECT_NEAR(cam.object.transform().position().x, at.x - 7.0F, 0.01F);
    EXPECT_NEAR(cam.object.transform().position().y, at.y + 3.0F, 0.01F);
    EXPECT_NEAR(cam.object.transform().position().z, at.z, 0.01F);
    EXPECT_GT(glm::dot(cam.object.transform().forward(), Vec3(1.0F, 0.0F, 0.0F)), 0.9F);
    cam.camera.setThirdPersonOffset(Vec3(0.0F, 6.0F, -12.0F));
    // A changed offset is given 200 steps of 0.02 s, four seconds, to be reached, and the
    // tolerance grows from 0.01 to 0.05.
    fx.step(200);
    const Vec3 later = car.root.transform().position();
    EXPECT_NEAR(cam.object.transform().position().x, later.x - 12.0F, 0.05F);
    EXPECT_NEAR(cam.object.transform().position().y, later.y + 6.0F, 0.05F);
}

TEST(VehicleCamera, ChasesAMovingVehicleSmoothly) {
    PhysicsEngine fx;
    // The ground reaches from -500 to 500. Starting at z = -300, a car limited to 30 m/s covers at
    // most 180 m in the 300 measured steps, so it cannot run off the edge.
    ground(fx, 1000.0F);
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F, 0.5F, -300.0F));
    CameraRig cam = camera(fx);
    fx.step(50);
    fx.input().setKey(Control::Gas, true);
    float biggestJump = 0.0F;
    Vec3 last = cam.object.transform().position();
    for (int i = 0; i < 300; ++i) {
        fx.step();
        const Vec3 now = cam.object.transform().position();
        // The limit tested below is per step. At the car's top speed of 30 m/s it moves 0.6 m in
        // 0.02 s, so 1.0 leaves room for plain following and for catching up, but not for a snap.
        biggestJump = std::max(biggestJump, glm::length(now - last));
        last = now;
    }
    const Vec3 carAt = car.root.transform().position();
    EXPECT_LT(biggestJump, 1.0F);  // no snapping while it follows
    // The camera may lag or close in while chasing, so the distance is held to a band of 5 to 14 m
    // around the default 7.
    EXPECT_LT(cam.object.transform().position().z, carAt.z - 5.0F);
    EXPECT_GT(cam.object.transform().position().z, carAt.z - 14.0F);
}

TEST(VehicleCamera, NeverSitsInsideABuildingOrPropBehindTheVehicle) {
    PhysicsEngine fx;
    ground(fx);
    // Backed up to a wall, then driven along a row of posts close on its left.
    fx.wall("Wall", Vec3(0.0F, 5.0F, -4.5F), Vec3(30.0F, 10.0F, 2.0F));
    // The posts stand at z = 0, 6, up to 66 and fill x from -2.4 to -2.0. The car's side is at
    // -0.9, so it passes them freely, while a camera 1.5 m to the left runs within half a metre of
    // them.
    for (int i = 0; i < 12; ++i) {
        fx.wall("Post" + std::to_string(i), Vec3(-2.2F, 1.5F, 6.0F * static_cast<float>(i)), Vec3(0.4F, 3.0F, 0.4F));
    }
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F, 0.5F, 0.0F));
    CameraRig cam = camera(fx);
    cam.camera.setThirdPersonOffset(Vec3(-1.5F, 2.5F, -7.0F));
    fx.step(50);
    // The wall fills z from -5.5 to -3.5, so the probe at z = -4.4 lies in it. This guards the
    // scene itself: without a solid there, the checks that follow would pass for nothing.
    ASSERT_TRUE(fx.world().touchesSolid(Vec3(0.0F, 2.5F, -7.0F + 2.6F), 0.1F)) << "where the offset alone would be";
    const Vec3 parked = cam.object.transform().position();
    EXPECT_GT(parked.z, -3.5F - 0.3F) << "in front of the wall";
    EXPECT_LT(parked.z, car.root.transform().position().z);
    int inside = 0;
    fx.input().setKey(Control::Gas, true);
    for (int i = 0; i < 300; ++i) {
        fx.step();
        // Testing after each step, not just at the end, makes a camera that cuts through a post
        // for a single step fail.
        if (fx.world().touchesSolid(cam.object.transform().position(), 0.1F)) ++inside;
    }
    EXPECT_EQ(inside, 0);
    // Clear of the wall, it settles back at its offset.
    fx.input().setKey(Control::Gas, false);
    fx.input().setKey(Control::Brake, true);
    fx.step(300);
    // The offset can be added along world axes because the car has driven straight along +z with
    // no steering.
    const Vec3 behind = car.root.transform().position() + Vec3(-1.5F, 2.5F, -7.0F);
    EXPECT_LT(glm::length(cam.object.transform().position() - behind), 0.3F);
}

TEST(VehicleCamera, WithALookAheadAimsInFrontOfTheWalkerAndSwingsRoundSmoothly) {
    PhysicsEngine fx;
    ground(fx);
    Rig walker = vehicle(fx, "Walker", VehicleKind::OnFoot, Vec3(0.0F, 0.1F, 0.0F));
    CameraRig cam = camera(fx);
    cam.camera.setThirdPersonOffset(Vec3(1.0F, 2.2F, -4.6F));
    cam.camera.lookAhead = 5.0F;
    fx.step(30);
    const Vec3 eye = cam.object.transform().position();
    // The view aims at a point 1.2 m above the walker's root and lookAhead metres in front. A dot
    // product over 0.9999 allows an error of about 0.8 degrees.
    const Vec3 aim = walker.root.transform().position() + Vec3(0.0F, 1.2F, 5.0F);
    EXPECT_GT(glm::dot(cam.object.transform().forward(), glm::normalize(aim - eye)), 0.9999F);
    // Turned about on the spot, the view follows without a jerk.
    fx.input().setKey(Control::Right, true);
    float biggestTurn = 0.0F;
    Vec3 last = cam.object.transform().forward();
    // Turning right raises the heading from 0 to 180, where it wraps to -180. The condition
    // therefore holds for the whole first half turn and fails on the first step past it, for
    // instance at -179. The 600 steps are a cap in case the walker does not turn.
    for (int i = 0; i < 600 && headingDegrees(walker.root) > -170.0F; ++i) {
        fx.step();
        const Vec3 now = cam.object.transform().forward();
        // Rounding can push the dot product of two unit vectors just above 1, where acos gives
        // NaN. std::max would then keep the old value without a word, so the input is capped
        // first.
        biggestTurn = std::max(biggestTurn, glm::degrees(std::acos(std::min(1.0F, glm::dot(now, last)))));
        last = now;
    }
    fx.input().setKey(Control::Right, false);
    fx.step(120);
    EXPECT_LT(biggestTurn, 6.0F);
    EXPECT_LT(cam.object.transform().forward().z, -0.9F) << "it came round to the new heading";
}

// The stream would be behind the walker's body: the view is drawn from over
// the shoulder while the hose flows, and the camera object, which the state
// and the arrow follow, keeps to its rule.
TEST(VehicleCamera, DrawsFromOverTheShoulderWhileTheHoseFlowsAndComesBack) {
    PhysicsEngine fx;
    ground(fx);
    Rig walker = vehicle(fx, "Walker", VehicleKind::OnFoot, Vec3(0.0F, 0.1F, 0.0F));
    auto& hose = fx.object("Hose", Vec3(0.25F, 1.15F, 0.45F), &walker.root).addComponent<WaterSource>();
    hose.rate = 0.0F;  // flowing, but throwing no drops to move anything
    CameraRig cam = camera(fx);
    cam.camera.setThirdPersonOffset(Vec3(1.0F, 2.2F, -4.6F));
    cam.camera.lookAhead = 5.0F;
    fx.step(30);
    // The lens must be at rest before the water starts, and the position kept here is the
    // reference for everything measured while it flows.
    EXPECT_FALSE(cam.camera.lensMoved());
    const Vec3 followed = cam.object.transform().position();

    // Switching the source on directly leaves the controls alone, so the walker stands still and
    // the camera object can be compared with its earlier position to a millimetre.
    hose.setAlwaysOn(true);
    fx.step(120);
    ASSERT_TRUE(hose.flowing());
    ASSERT_TRUE(cam.camera.lensMoved());
    EXPECT_NEAR(glm::length(cam.object.transform().position() - followed), 0.0F, 1e-3F);
    const Vec3 lens = cam.camera.lensPosition();
    EXPECT_GT(lens.x, followed.x + 0.8F) << "out to the side of the hose hand";
    EXPECT_LT(lens.y, followed.y) << "lower, so the arc is seen from the side";
    EXPECT_GT(lens.z, followed.z) << "nearer";
    // Rotating +z by the lens rotation gives the direction it looks in. The walker faces +z, so a
    // large z part means the view is still ahead.
    const Vec3 ahead = cam.camera.lensRotation() * Vec3(0.0F, 0.0F, 1.0F);
    EXPECT_GT(ahead.z, 0.9F) << "still looking the walker's way";

    hose.setAlwaysOn(false);
    fx.step(240);
    EXPECT_FALSE(cam.camera.lensMoved()) << "back behind the walker once the water stops";
}

TEST(VehicleCamera, TheLensWidensWithSpeedAndNarrowsAgain) {
    PhysicsEngine fx;
    ground(fx, 1000.0F);
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F, 0.5F, -300.0F));
    CameraRig cam = camera(fx);
    auto& lens = cam.object.addComponent<Camera>();
    lens.fieldOfView = 55.0F;
    // The field of view set on the Camera is the base that speed adds to. At rest it must stay at
    // 55, or the later bounds would measure from the wrong start.
    fx.step(50);
    EXPECT_NEAR(lens.fieldOfView, 55.0F, 0.01F);
    fx.input().setKey(Control::Gas, true);
    fx.runUntil(20.0, [&] { return car.controller.forwardSpeed() > 27.0F; });
    fx.step(100);
    // Full widening belongs to high speed: by now the car has passed 27 of its 30 m/s, so at least
    // nine tenths is expected, and the upper bound makes sure that it does not overshoot.
    EXPECT_GT(lens.fieldOfView, 55.0F + 0.9F * cam.camera.speedWidening);
    EXPECT_LE(lens.fieldOfView, 55.0F + cam.camera.speedWidening + 0.01F);
    fx.input().setKey(Control::Gas, false);
    fx.input().setKey(Control::Brake, true);
    fx.runUntil(10.0, [&] { return car.controller.forwardSpeed() < 0.1F; });
    fx.input().setKey(Control::Brake, false);
    fx.step(150);
    EXPECT_NEAR(lens.fieldOfView, 55.0F, 0.5F);
}

TEST(VehicleCamera, ReducedMotionKeepsTheLensAtItsFieldOfViewAtSpeed) {
    PhysicsEngine fx;
    ground(fx, 1000.0F);
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F, 0.5F, -300.0F));
    CameraRig cam = camera(fx);
    auto& lens = cam.object.addComponent<Camera>();
    lens.fieldOfView = 55.0F;
    fx.engine().prefs().setInt(VehicleCamera::kReducedMotionKey, 1);
    fx.input().setKey(Control::Gas, true);
    fx.runUntil(20.0, [&] { return car.controller.forwardSpeed() > 27.0F; });
    fx.step(100);
    EXPECT_NEAR(lens.fieldOfView, 55.0F, 0.01F);
    // Switched off while driving, the view widens again.
    fx.engine().prefs().setInt(VehicleCamera::kReducedMotionKey, 0);
    fx.step(100);
    EXPECT_GT(lens.fieldOfView, 55.0F + 0.5F * cam.camera.speedWidening);
}

TEST(VehicleCamera, SwitchesToWhicheverControllerIsEnabled) {
    PhysicsEngine fx;
    ground(fx);
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F, 0.5F, 0.0F));
    // The walker stands 50 m from the car so that a camera still on the old target cannot be
    // mistaken for one on the new.
    Rig walker = vehicle(fx, "Walker", VehicleKind::OnFoot, Vec3(50.0F, 0.2F, 0.0F));
    walker.controller.setEnabled(false);
    CameraRig cam = camera(fx);
    fx.step();
    EXPECT_LT(glm::length(cam.object.transform().position() - Vec3(0.0F, 3.5F, -7.0F)), 0.5F);
    // The player gets out: the car is switched off, the character on.
    car.controller.setEnabled(false);
    walker.controller.setEnabled(true);
    fx.step();
    // After a single step the camera is already at the walker, so a change of target is a cut and
    // not a 50 m glide.
    EXPECT_NEAR(cam.object.transform().position().x, 50.0F, 0.5F);
    // With nobody to follow it stays put.
    walker.root.setActive(false);
    const Vec3 kept = cam.object.transform().position();
    fx.step(10);
    // Exact equality is fair here: with no active vehicle the camera must not write its position
    // at all.
    EXPECT_EQ(cam.object.transform().position(), kept);
}

}  // namespace
}  // namespace wh::test
