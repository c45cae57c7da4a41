// The driving aids for one-handed play, switched on in the store as the
// accessibility panel stores them: automatic gas and the steering assist
// help the player's car or truck and leave the aircraft, the character on
// foot and the player's own inputs alone.

#include <gtest/gtest.h>

#include "engine/vehicle/Autopilot.h"
#include "engine/vehicle/DrivingAids.h"
#include "engine/vehicle/VehicleRigs.h"

namespace wh::test {
namespace {

// Stores the settings as plain numbers, as the panel does, so a case can also store a number that
// is neither on nor off. The tests call it once the vehicle stands in the scene.
void aids(PhysicsEngine& fx, int autoGas, int steeringAssist) {
    fx.engine().prefs().setInt(Vehicles::kAutoGasKey, autoGas);
    fx.engine().prefs().setInt(Vehicles::kSteeringAssistKey, steeringAssist);
}

struct GasCase {
    VehicleKind kind;
    int stored;
    bool drives;
};

TEST(DrivingAids, AutomaticGasDrivesACarOrTruckToItsCruiseAndNothingElse) {
    // Only a stored 1 switches the aid on: 0 and 2 both leave the car standing. The aircraft and
    // the walker stay put even with a 1.
    const GasCase cases[] = {{VehicleKind::Car, 1, true},       {VehicleKind::Truck, 1, true},
                             {VehicleKind::Car, 0, false},      {VehicleKind::Car, 2, false},
                             {VehicleKind::Aircraft, 1, false}, {VehicleKind::OnFoot, 1, false}};
    for (const GasCase& c : cases) {
        SCOPED_TRACE(std::string(enumNames(c.kind)[static_cast<std::size_t>(c.kind)]) + " stored " +
                     std::to_string(c.stored));
        PhysicsEngine fx;
        ground(fx, 1000.0F);
        Rig v = vehicle(fx, "V", c.kind, Vec3(0.0F, 0.5F, -300.0F));
        aids(fx, c.stored, 0);
        fx.step(400);
        // The cruise is a share of each vehicle's own top speed, so car and truck are held to
        // different speeds by the same rule, within 10 % after 8 s.
        const float cruise = DrivingAids::kCruiseShare * v.controller.topSpeed;
        if (c.drives) {
            EXPECT_NEAR(v.controller.forwardSpeed(), cruise, 0.1F * cruise);
        } else {
            // Checked without the sign, so creeping backwards fails as well.
            EXPECT_LT(std::abs(v.controller.forwardSpeed()), 0.2F);
        }
    }
}

// Three phases in a row, each starting from the speed the last one left: past the cruise with the
// gas, backwards with the brake, then forward again with no key held. The aid stays on throughout.
TEST(DrivingAids, ThePlayersGasAndBrakeWinOverAutomaticGas) {
    PhysicsEngine fx;
    ground(fx, 1000.0F);
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F, 0.5F, -300.0F));
    aids(fx, 1, 0);
    fx.step(300);
    const float cruise = DrivingAids::kCruiseShare * car.controller.topSpeed;
    fx.input().setKey(Control::Gas, true);
    EXPECT_GT(fx.runUntil(10.0, [&] { return car.controller.forwardSpeed() > cruise + 5.0F; }), 0.0)
        << "the gas held goes past the cruise";
    fx.input().setKey(Control::Gas, false);
    fx.input().setKey(Control::Brake, true);
    EXPECT_GT(fx.runUntil(10.0, [&] { return car.controller.forwardSpeed() < -2.0F; }), 0.0)
        << "the brake stops the car, then reverses it";
    fx.input().setKey(Control::Brake, false);
    EXPECT_GT(fx.runUntil(10.0, [&] { return car.controller.forwardSpeed() > 0.5F * cruise; }), 0.0)
        << "let go, it drives forward again";
}

TEST(DrivingAids, TheAssistLeansTowardTheGuideAndThePlayersSteerWins) {
    struct Case {
        const char* name;
        int stored;
        bool guided;
        // Gas serves as a marker here and is not pressed: the loop below skips it, and automatic
        // gas moves the car.
        Control held;   // Gas: no steering of the player's own
        float heading;  // degrees after the run, sign and least size; 0: straight on
    } const cases[] = {
        {"assist toward a guide on the right", 1, true, Control::Gas, 20.0F},
        {"no guide, straight on", 1, false, Control::Gas, 0.0F},
        {"assist off, straight on", 0, true, Control::Gas, 0.0F},
        {"the player steers left against it", 1, true, Control::Left, -20.0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsEngine fx;
        ground(fx, 1000.0F);
        Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F, 0.5F, 0.0F));
        // Automatic gas is on in all four cases, as a car that stands still would not turn
        // whatever the assist did.
        aids(fx, 1, c.stored);
        // From the start this point lies 45 degrees to the right, so a lean toward it gives a
        // positive heading.
        if (c.guided) fx.controls().setSteeringGuide(Vec3(40.0F, 0.0F, 40.0F));
        // One second straight ahead or under the assist alone, then two more with the player's key
        // held where the case has one. In the last case the key has to overcome any lean already
        // begun.
        fx.step(50);
        if (c.held != Control::Gas) fx.input().setKey(c.held, true);
        fx.step(100);
        const float heading = headingDegrees(car.root);
        // The sign of the expected heading picks the check: above it for a turn right, below it
        // for a turn left, and within one degree of straight for zero.
        if (c.heading > 0.0F) {
            EXPECT_GT(heading, c.heading);
        } else if (c.heading < 0.0F) {
            EXPECT_LT(heading, c.heading);
        } else {
            EXPECT_NEAR(heading, 0.0F, 1.0F);
        }
    }
}

TEST(DrivingAids, AnAutopilotIsNotHelped) {
    PhysicsEngine fx;
    ground(fx, 1000.0F);
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F, 0.5F, 0.0F));
    SceneObject& pilotObject = fx.object("Pilot");
    auto& pilot = pilotObject.addComponent<Autopilot>();
    // Kept off while the aids and the guide are set, and switched on once it has its target and
    // speed. Both aids are therefore already on when it takes over.
    pilot.enabled = false;
    aids(fx, 1, 1);
    fx.controls().setSteeringGuide(Vec3(40.0F, 0.0F, 40.0F));
    fx.step(50);
    // Straight ahead, while the guide lies 45 degrees to the right, so the heading tells which of
    // the two is followed. At 20 m/s the 4 s below end well short of it.
    SceneObject& goal = fx.object("Goal", Vec3(0.0F, 0.0F, 200.0F));
    pilot.setTarget(&goal);
    pilot.speed = 20.0F;
    pilot.enabled = true;
    fx.step(200);
    EXPECT_NEAR(headingDegrees(car.root), 0.0F, 3.0F) << "straight for its target, not toward the guide";
    // At least 12 m/s after 4 s, measured against the autopilot's own speed.
    EXPECT_GT(car.controller.forwardSpeed(), 0.6F * pilot.speed) << "its own pace, not the cruise";
}

}  // namespace
}  // namespace wh::test
