// The vehicle controller: found on an object or its nearest ancestor, drives
// only when enabled and active, and transports with zeroed velocities.

#include <gtest/gtest.h>

#include <functional>

#include "engine/vehicle/VehicleRigs.h"
#include "platform/runtime.h"

namespace wh::test {
namespace {

TEST(VehicleController, IsFoundFromTheVehiclesOwnObjectOrItsParts) {
    PhysicsEngine fx;
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F));
    // Child 0 is the box part that the rig builder adds, and the mirror hangs below it, so the
    // search has to climb two levels to reach the controller on the root.
    SceneObject& part = *car.root.child(0);
    SceneObject& inner = fx.object("Mirror", Vec3(0.0F), &part);
    EXPECT_EQ(car.root.findAbove<VehicleController>(), &car.controller);
    EXPECT_EQ(inner.findAbove<VehicleController>(), &car.controller);
    EXPECT_EQ(fx.object("Lamp").findAbove<VehicleController>(), nullptr);
}

TEST(VehicleController, OnlyAnEnabledControllerOfAnActiveObjectDrives) {
    PhysicsEngine fx;
    ground(fx);
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F, 0.5F, 0.0F));
    car.controller.setEnabled(false);
    fx.step(50);
    // The gas stays held to the end of the test. What starts and stops the car is therefore the
    // controller's enabled state and not a change of input.
    fx.input().setKey(Control::Gas, true);
    fx.step(100);
    EXPECT_LT(std::abs(car.root.transform().position().z), 0.05F);
    EXPECT_TRUE(car.controller.grounded());  // parked on its wheels, not dropped
    car.controller.setEnabled(true);
    fx.step(100);
    EXPECT_GT(car.root.transform().position().z, 5.0F);
    // Switched off while moving: it brakes to a stop where it is.
    car.controller.setEnabled(false);
    fx.step(200);
    EXPECT_LT(glm::length(car.body.velocity()), 0.05F);
}

// A drive controller of its own, written against the public vehicle service
// only, as a replay or a ghost would be: it reverses with the wheels turned.
struct Reverser : DriveController {
    static constexpr const char* kTypeName = "Reverser";
    bool on = true;
    // Signing up passes a reference to this component, so the sign-off in deactivated must mirror
    // it. Otherwise the service would keep a reference to a driver whose object is switched off or
    // destroyed.
    void activated() override { runtime().vehicles().addController(*this); }
    void deactivated() override { runtime().vehicles().removeController(*this); }
    // Off means signed up but not driving: the vehicle falls back to the player's input without
    // the component leaving the service.
    bool switchedOn() const override { return on; }
    // The same input is returned whichever vehicle asks: full reverse with the wheels at full
    // lock. It is the opposite of the held gas, so the sign of the speed tells who drives.
    DriveInput driveInput(VehicleController&) override {
        DriveInput in;
        in.throttle = -1.0F;
        in.steer = 1.0F;
        return in;
    }
};

TEST(VehicleController, IsDrivenByASignedUpControllerWhileItIsOnElseByThePlayer) {
    PhysicsEngine fx;
    ground(fx);
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F, 0.5F, 0.0F));
    fx.input().setKey(Control::Gas, true);
    SceneObject& driver = fx.object("Driver");
    Reverser& reverser = driver.addComponent<Reverser>();
    fx.step(60);
    EXPECT_LT(car.controller.forwardSpeed(), -1.0F) << "the controller drives, not the held gas";
    EXPECT_GT(car.controller.steering(), 0.5F);
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The order matters. Each round begins by using reverser and driver again, so the case that
    // destroys the object has to come last, or the next round would touch a dead component.
    const Case handBacks[] = {
        {"switched off", [&] { reverser.on = false; }},
        {"its object switched off", [&] { driver.setActive(false); }},
        {"destroyed", [&] { fx.engine().scenes().destroy(driver); }},
    };
    for (const Case& c : handBacks) {
        SCOPED_TRACE(c.what);
        // Both switches are set back, since the round before may have turned off either one.
        reverser.on = true;
        driver.setActive(true);
        fx.step(60);
        // Driving backwards is established anew in each round. Without it the forward speed below
        // could be left over from the round before.
        ASSERT_LT(car.controller.forwardSpeed(), 0.0F);
        c.change();
        fx.step(120);
        EXPECT_GT(car.controller.forwardSpeed(), 1.0F) << "the player's gas drives again";
    }
}

TEST(VehicleController, OperationsAreRegisteredForAuthoredEvents) {
    PhysicsEngine fx;
    const TypeInfo* type = Registry::global().find("VehicleController");
    ASSERT_NE(type, nullptr);
    const Operation* op = type->findOperation("setEnabled");
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->argument, ArgKind::Bool);
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F));
    // Calling through the operation, as an authored event would, must reach the real controller.
    // The field read afterwards shows that the argument got through.
    op->call(car.controller, ArgValue(false));
    EXPECT_FALSE(car.controller.enabled);
}

TEST(VehicleController, TransportZeroesBothVelocitiesThenPlaces) {
    PhysicsEngine fx;
    ground(fx);
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F, 0.5F, 0.0F));
    fx.step(50);
    car.body.setVelocity(Vec3(3.0F, 0.0F, 12.0F));
    car.body.setAngularVelocity(Vec3(0.0F, 2.0F, 0.0F));
    // The car is really moving and spinning when it is transported, so the zero velocities below
    // can only come from the transport.
    fx.step(5);
    const Vec3 to(40.0F, 0.3F, -25.0F);
    const Quat facing = eulerDegrees(Vec3(0.0F, 90.0F, 0.0F));
    car.controller.transport(to, facing);
    // These are exact comparisons made before another step: transport takes effect at once and
    // does not wait for the simulation.
    EXPECT_EQ(car.body.velocity(), Vec3(0.0F));
    EXPECT_EQ(car.body.angularVelocity(), Vec3(0.0F));
    EXPECT_EQ(car.root.transform().position(), to);
    // The simulated body is there too: a ray finds it at once, and the next
    // step starts from rest at the new place.
    auto hit = fx.world().raycast(to + Vec3(0.0F, 10.0F, 0.0F), to - Vec3(0.0F, 1.0F, 0.0F));
    ASSERT_TRUE(hit.has_value());
    ASSERT_NE(hit->collider, nullptr);
    // The ray meets the collider on the car's child part, so the owner is looked up from there to
    // the root.
    EXPECT_EQ(hit->collider->object().findAbove<VehicleController>(), &car.controller);
    fx.step();
    EXPECT_LT(glm::length(car.root.transform().position() - to), 0.05F);
    EXPECT_NEAR(headingDegrees(car.root), 90.0F, 0.5F);
    fx.step(100);
    EXPECT_LT(glm::length(car.body.velocity()), 0.05F);
}

TEST(VehicleController, TransportPlacesAVehicleThatWasNeverStepped) {
    PhysicsEngine fx;
    // No step and no ground come first, so transport may not count on the simulation having
    // already run for this body. The velocity is 1 on all three axes, which makes any that is left
    // over show.
    Rig walker = vehicle(fx, "Walker", VehicleKind::OnFoot, Vec3(0.0F));
    walker.body.setVelocity(Vec3(1.0F));
    walker.controller.transport(Vec3(5.0F, 0.0F, 5.0F), identityRotation());
    EXPECT_EQ(walker.root.transform().position(), Vec3(5.0F, 0.0F, 5.0F));
    EXPECT_EQ(walker.body.velocity(), Vec3(0.0F));
}

}  // namespace
}  // namespace wh::test
