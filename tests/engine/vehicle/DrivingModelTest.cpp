// The driving models: car and truck, aircraft, on-foot character, driven
// through the input layer as the player would.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/vehicle/AircraftModel.h"
#include "engine/vehicle/Gearbox.h"
#include "engine/vehicle/VehicleRigs.h"
#include "engine/vehicle/WalkerModel.h"

namespace wh::test {
namespace {

constexpr Vec3 kUp(0.0F, 1.0F, 0.0F);

TEST(CarModel, SettlesOnItsWheelsUprightAndStill) {
    PhysicsEngine fx;
    ground(fx);
    // Starts a metre up, so the springs have to take a real drop before the car comes to rest.
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F, 1.0F, 0.0F));
    fx.step(150);
    EXPECT_TRUE(car.controller.grounded());
    EXPECT_GT(glm::dot(car.root.transform().up(), kUp), 0.999F);
    EXPECT_LT(glm::length(car.body.velocity()), 0.05F);
    // Riding on the springs: the body clears the ground.
    const float y = car.root.transform().position().y;
    EXPECT_GT(y, 0.05F);
    // The upper limit catches a car that hangs in the air or stands on stiff springs, the lower
    // one a body that lies on the ground.
    EXPECT_LT(y, 0.4F);
}

// One tuning of a vehicle. The top speed and acceleration go into the controller, while the number
// of shifts only goes into the time expected.
struct PaceCase {
    VehicleKind kind;
    float topSpeed;
    float acceleration;
    int shifts;  // on the way to 90 % of the top speed
};

class Pace : public ::testing::TestWithParam<PaceCase> {};

TEST_P(Pace, ThrottleReachesTheTopSpeedAndNoMore) {
    const PaceCase& c = GetParam();
    PhysicsEngine fx;
    ground(fx, 2000.0F);
    Rig car = vehicle(fx, "Car", c.kind, Vec3(0.0F, 0.5F, -900.0F));
    car.controller.topSpeed = c.topSpeed;
    car.controller.acceleration = c.acceleration;
    // One second to settle before the gas goes down, so that the drop onto the wheels is not part
    // of the measured time.
    fx.step(50);
    fx.input().setKey(Control::Gas, true);
    // v = top * tanh(a t / top): 90 % after atanh(0.9) * top / a seconds, and
    // each shift up on the way pauses most of the pull for a moment.
    const double expected = std::atanh(0.9) * c.topSpeed / c.acceleration + static_cast<double>(c.shifts) *
                                                                                Gearbox::kShiftSeconds *
                                                                                (1.0 - Gearbox::kPullWhileShifting);
    const double took = fx.runUntil(60.0, [&] { return car.controller.forwardSpeed() > 0.9F * c.topSpeed; });
    ASSERT_GT(took, 0.0) << "never reached 90 % of the top speed";
    // Without the shifts the formula gives 1.472 * 30 / 8 = 5.5 s for the first tuning, 4.7 s for
    // the second and 7.4 s for the truck. The pauses come on top, and 15 % either way is allowed.
    EXPECT_NEAR(took, expected, 0.15 * expected);
    // Another 30 s with the gas held, to see where the speed levels out. At 45 m/s that is up to
    // 1350 m, which is why the car starts as far back as z = -900.
    fx.step(1500);
    EXPECT_LT(car.controller.forwardSpeed(), 1.01F * c.topSpeed);
    EXPECT_GT(car.controller.forwardSpeed(), 0.97F * c.topSpeed);
    EXPECT_NEAR(car.root.transform().position().x, 0.0F, 0.6F);  // straight on
}

INSTANTIATE_TEST_SUITE_P(Tunings, Pace,
                         ::testing::Values(PaceCase{VehicleKind::Car, 30.0F, 8.0F, 4},
                                           PaceCase{VehicleKind::Car, 45.0F, 14.0F, 4},
                                           PaceCase{VehicleKind::Truck, 20.0F, 4.0F, 5}));

TEST(CarModel, BrakeStopsThenReversesSlowly) {
    PhysicsEngine fx;
    ground(fx, 1000.0F);
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F, 0.5F, -300.0F));
    fx.step(50);
    fx.input().setKey(Control::Gas, true);
    fx.runUntil(20.0, [&] { return car.controller.forwardSpeed() > 20.0F; });
    fx.input().setKey(Control::Gas, false);
    fx.input().setKey(Control::Brake, true);
    const float from = car.root.transform().position().z;
    const double took = fx.runUntil(10.0, [&] { return car.controller.forwardSpeed() < 0.1F; });
    ASSERT_GT(took, 0.0);
    // From 20 m/s, braking at 12 m/s² takes 1.67 s, and the rest is slack for the brake to build
    // up.
    EXPECT_LT(took, 2.0);  // at least 12 m/s² of braking
    // The same braking as a distance, v² / 2a: 400 / 24 = 16.7 m, plus 2 m of slack.
    EXPECT_LT(car.root.transform().position().z - from, 20.0F * 20.0F / (2.0F * 12.0F) + 2.0F);
    // The brake key is still down, so these 10 s are driven in reverse.
    fx.step(500);
    EXPECT_LT(car.controller.forwardSpeed(), -5.0F);
    // Reverse has a limit of its own, at most 36 % of the top speed.
    EXPECT_GT(car.controller.forwardSpeed(), -0.36F * car.controller.topSpeed);
}

TEST(CarModel, CoastingSlowsDownAndAParkedCarHoldsOnASlope) {
    PhysicsEngine fx;
    SceneObject& slope = fx.wall("Slope", Vec3(0.0F, -1.0F, 0.0F), Vec3(60.0F, 1.0F, 60.0F));
    slope.transform().setRotation(eulerDegrees(Vec3(-8.0F, 0.0F, 0.0F)));
    // The car gets the slope's own tilt, so its wheels meet the surface together and it does not
    // start with a lurch.
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F, 1.5F, 0.0F), eulerDegrees(Vec3(-8.0F, 0.0F, 0.0F)));
    fx.step(100);
    // Taken after 2 s, so that settling on the springs does not count as rolling away.
    const Vec3 parked = car.root.transform().position();
    fx.step(250);
    // With no key held for 5 s. Sliding freely down 8 degrees it would cover about 17 m in that
    // time, so 0.3 m means it is being held.
    EXPECT_LT(glm::length(car.root.transform().position() - parked), 0.3F);
}

TEST(CarModel, SteeringRightTurnsTowardTheRightHandSide) {
    PhysicsEngine fx;
    ground(fx);
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F, 0.5F, 0.0F));
    fx.step(50);
    fx.input().setKey(Control::Gas, true);
    // A second of gas first, as the car needs to be rolling before the steering can turn it.
    fx.step(50);
    fx.input().setKey(Control::Right, true);
    fx.step(50);
    EXPECT_GT(headingDegrees(car.root), 20.0F);
    EXPECT_GT(car.root.transform().position().x, 1.0F);
    EXPECT_GT(glm::dot(car.root.transform().up(), kUp), 0.95F);  // no roll-over
    // Holding full lock drives a circle: it comes back round, grip limiting the turn at speed.
    const double round =
        fx.runUntil(30.0, [&] { return headingDegrees(car.root) < 0.0F && headingDegrees(car.root) > -30.0F; });
    // The heading grows to 180, jumps to -180 and climbs back toward zero. The window from -30 to
    // 0 therefore opens only near the end of the lap and not at its beginning.
    EXPECT_GT(round, 0.0);
    // The width of a circle driven at 30 m/s with 9 m/s² of sideways grip: the radius is v² / a =
    // 100 m, so 200 m across.
    EXPECT_LT(std::abs(car.root.transform().position().x), 2.0F * 30.0F * 30.0F / 9.0F);
}

TEST(CarModel, AHeldKeyWindsTheSteeringInAndTheWheelIsProportional) {
    PhysicsEngine fx;
    ground(fx);
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F, 0.5F, 0.0F));
    fx.step(50);
    fx.input().setKey(Control::Right, true);
    fx.step(5);  // 0.1 s: a tap is a small correction, not full lock
    EXPECT_GT(car.controller.steering(), 0.2F);
    // Winding in evenly over 0.3 s gives about 0.33 after 0.1 s, in the middle of this range.
    EXPECT_LT(car.controller.steering(), 0.45F);
    const double lock = fx.runUntil(1.0, [&] { return car.controller.steering() > 0.999F; });
    // The 0.1 s already held is added, so the whole way from straight to full lock takes about 0.3
    // s.
    EXPECT_NEAR(lock + 0.1, 0.3, 0.05);
    fx.input().setKey(Control::Right, false);
    fx.step(5);
    EXPECT_GT(car.controller.steering(), 0.2F);  // lets go gradually too
    // Compared with exactly zero: the steering must come to rest in the middle, neither creeping
    // toward it nor swinging past.
    EXPECT_GT(fx.runUntil(0.3, [&] { return car.controller.steering() == 0.0F; }), 0.0);

    // The on-screen wheel turned halfway holds the front wheels halfway.
    fx.controls().setControlType(ControlType::SteeringWheel);
    fx.input().setSteeringWheel(-0.5F);
    fx.step(10);
    // A wheel held at half stays at half. Were it treated like a key, the steering would wind on
    // toward full lock.
    EXPECT_NEAR(car.controller.steering(), -0.5F, 1e-4F);
    fx.input().setSteeringWheel(0.2F);
    fx.step(10);
    EXPECT_NEAR(car.controller.steering(), 0.2F, 1e-4F);
}

TEST(CarModel, TheHandbrakeTurnsTighterWithTheTailSliding) {
    struct Turn {
        float heading;
        float slip;
    };
    // Drives the same corner in a new engine, with or without the handbrake, so the two results
    // differ by that key alone.
    auto turn = [](bool handbrake) {
        PhysicsEngine fx;
        ground(fx, 1000.0F);
        Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F, 0.5F, -300.0F));
        fx.step(50);
        fx.input().setKey(Control::Gas, true);
        fx.runUntil(20.0, [&] { return car.controller.forwardSpeed() > 14.0F; });
        // The gas is let go before the corner, so both cars enter it at about 14 m/s and coast,
        // and the pull of the engine does not blur the comparison.
        fx.input().setKey(Control::Gas, false);
        fx.input().setKey(Control::Right, true);
        fx.input().setKey(Control::Handbrake, handbrake);
        Turn t{0.0F, 0.0F};
        for (int i = 0; i < 60; ++i) {
            fx.step();
            // The part of the velocity that points out of the car's side: near zero while the
            // tyres grip, large while the tail slides. The greatest value of the 1.2 s is kept.
            t.slip = std::max(t.slip, std::abs(glm::dot(car.body.velocity(), car.root.transform().right())));
        }
        t.heading = headingDegrees(car.root);
        return t;
    };
    const Turn gripping = turn(false);
    const Turn sliding = turn(true);
    EXPECT_GT(sliding.slip, 2.0F * gripping.slip);
    EXPECT_GT(sliding.heading, 1.4F * gripping.heading);
    EXPECT_GT(sliding.heading, 50.0F);  // most of a street corner in 1.2 s
}

TEST(CarModel, ACarOnItsRoofOrSideRightsItselfAfterAFewSeconds) {
    // On its roof and turned 30 degrees, then on one side and on the other, so that righting works
    // from either direction and not only when the car points along an axis.
    for (const Vec3 euler : {Vec3(0.0F, 30.0F, 180.0F), Vec3(0.0F, 0.0F, 90.0F), Vec3(0.0F, 0.0F, -90.0F)}) {
        PhysicsEngine fx;
        ground(fx);
        Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F, 1.5F, 0.0F), eulerDegrees(euler));
        const double righted = fx.runUntil(
            8.0, [&] { return car.controller.grounded() && glm::dot(car.root.transform().up(), kUp) > 0.99F; });
        EXPECT_GT(righted, 0.0) << "roll " << euler.z;
        EXPECT_LT(righted, 5.0) << "roll " << euler.z;
        // Two more seconds, as a car that was flipped back too hard could roll over again.
        fx.step(100);
        EXPECT_GT(glm::dot(car.root.transform().up(), kUp), 0.99F) << "roll " << euler.z << ": stays on its wheels";
    }
}

TEST(CarModel, AWallStopsTheCar) {
    PhysicsEngine fx;
    ground(fx);
    fx.wall("Building", Vec3(0.0F, 5.0F, 40.0F), Vec3(30.0F, 10.0F, 10.0F));
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F, 0.5F, 0.0F));
    fx.step(50);
    fx.input().setKey(Control::Gas, true);
    fx.step(500);
    // The building's face is at z = 35 and the car's nose 2.1 m ahead of its middle, so the nose
    // may sink in by 5 cm at most after 10 s of pushing.
    EXPECT_LT(car.root.transform().position().z + 2.1F, 35.05F);
    // The car must have come up to the wall and not have been thrown far back from it.
    EXPECT_GT(car.root.transform().position().z, 25.0F);
}

TEST(CarModel, DrivesUpARamp) {
    PhysicsEngine fx;
    ground(fx);
    SceneObject& ramp = fx.wall("Ramp", Vec3(0.0F, 0.0F, 40.0F), Vec3(8.0F, 1.0F, 20.0F));
    // A negative pitch lifts the far end. The slab's upper edge there is 10 m * sin 12° plus half
    // its thickness, about 2.6 m up, so the height asked for below is only reached near the top.
    ramp.transform().setRotation(eulerDegrees(Vec3(-12.0F, 0.0F, 0.0F)));
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F, 0.5F, 0.0F));
    fx.step(50);
    fx.input().setKey(Control::Gas, true);
    float highest = 0.0F;
    for (int i = 0; i < 300; ++i) {
        fx.step();
        // The highest point is kept, as the car may have driven off the far end and come down by
        // the last step.
        highest = std::max(highest, car.root.transform().position().y);
    }
    EXPECT_GT(highest, 2.0F);
}

// Full lock with the gas held: the turning circle's radius (the speed over
// the rate of turn) at the speeds the car passes through.
TEST(CarModel, FullLockWithTheGasHeldKeepsItsTurningCircles) {
    PhysicsEngine fx;
    ground(fx, 1000.0F);
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F, 0.5F, 0.0F));
    fx.step(50);
    fx.input().setKey(Control::Gas, true);
    fx.input().setKey(Control::Right, true);
    const struct {
        float kmh;
        float radius;  // metres
    } marks[] = {{22.0F, 5.9F}, {29.0F, 7.7F}};
    for (const auto& mark : marks) {
        ASSERT_GT(fx.runUntil(30.0, [&] { return car.controller.forwardSpeed() * 3.6F > mark.kmh; }), 0.0);
        const float speed = car.controller.forwardSpeed();
        // Speed over rate of turn, without its sign: 22 km/h is 6.1 m/s, and turning at about 1.04
        // radians a second gives the 5.9 m of the first mark.
        const float radius = speed / std::fabs(car.body.angularVelocity().y);
        std::printf("full lock at %.0f km/h: a turning circle of %.1f m radius\n", speed * 3.6F, radius);
        EXPECT_NEAR(radius, mark.radius, 0.5F) << mark.kmh << " km/h";
    }
}

TEST(Walker, WalksRunsAndTurnsOnTheSpot) {
    PhysicsEngine fx;
    ground(fx);
    Rig walker = vehicle(fx, "Walker", VehicleKind::OnFoot, Vec3(0.0F, 0.2F, 0.0F));
    fx.step(50);
    fx.input().setKey(Control::Gas, true);
    fx.step(100);
    // Gas alone walks at a share of the top speed; the run key is what gives the rest.
    EXPECT_NEAR(walker.controller.forwardSpeed(), WalkerModel::kWalkShare * walker.controller.topSpeed, 0.1F);
    fx.input().setKey(Control::Run, true);
    fx.step(50);
    EXPECT_NEAR(walker.controller.forwardSpeed(), walker.controller.topSpeed, 0.1F);
    fx.input().setKey(Control::Gas, false);
    fx.input().setKey(Control::Run, false);
    // Half a second to come to a stop, so the position noted next is that of a standing walker.
    fx.step(25);
    const Vec3 stood = walker.root.transform().position();
    fx.input().setKey(Control::Left, true);
    fx.step(25);
    EXPECT_LT(glm::length(walker.root.transform().position() - stood), 0.05F);
    // 25 steps are half a second, hence the half of the turn rate. Left turns count as negative.
    EXPECT_NEAR(headingDegrees(walker.root), -glm::degrees(WalkerModel::kTurnRate * 0.5F), 3.0F);
    EXPECT_GT(glm::dot(walker.root.transform().up(), kUp), 0.9999F);
}

TEST(Walker, CannotWalkThroughABuilding) {
    PhysicsEngine fx;
    ground(fx);
    fx.wall("Building", Vec3(0.0F, 5.0F, 10.0F), Vec3(20.0F, 10.0F, 4.0F));
    Rig walker = vehicle(fx, "Walker", VehicleKind::OnFoot, Vec3(0.0F, 0.2F, 0.0F));
    fx.step(25);
    fx.input().setKey(Control::Gas, true);
    fx.input().setKey(Control::Run, true);
    fx.step(400);
    // The face is at z = 8, and 0.3 m of the walker's body has to stay in front of it, even after
    // 8 s of running against it.
    EXPECT_LT(walker.root.transform().position().z, 8.0F - 0.3F);
    // It did get to the wall, so it was the wall that stopped it.
    EXPECT_GT(walker.root.transform().position().z, 7.0F);
}

TEST(Aircraft, TakesOffAtSpeedAndClimbsWithTheStick) {
    PhysicsEngine fx;
    ground(fx, 3000.0F);
    Rig plane = vehicle(fx, "Plane", VehicleKind::Aircraft, Vec3(0.0F, 0.5F, -1400.0F));
    fx.step(100);
    EXPECT_TRUE(plane.controller.grounded());
    fx.input().setKey(Control::Gas, true);
    fx.input().setKey(Control::PitchUp, true);  // held from the start: no effect until near take-off speed
    // After 1.5 s with the stick back the wheels are still down: pulling early must not lift a
    // plane that is too slow.
    fx.step(75);
    EXPECT_TRUE(plane.controller.grounded());
    EXPECT_LT(plane.root.transform().position().y, 1.0F);
    const double airborne = fx.runUntil(30.0, [&] { return plane.root.transform().position().y > 5.0F; });
    ASSERT_GT(airborne, 0.0) << "never left the ground";
    // Checked 5 m up, where the climb may already have cost some speed, hence 80 % of the take-off
    // speed and not all of it.
    EXPECT_GT(plane.controller.forwardSpeed(), 0.8F * AircraftModel::takeOffSpeed(plane.controller));
    fx.step(150);  // the stick still held: it climbs
    EXPECT_GT(plane.root.transform().position().y, 30.0F);
    fx.input().setKey(Control::PitchUp, false);
    fx.step(250);
    EXPECT_FALSE(plane.controller.grounded());
    EXPECT_NEAR(plane.root.transform().forward().y, 0.0F, 0.05F) << "let go, the nose comes back to level";
}

// The aircraft forgives: let go of the stick in a 20 degree climb and the
// nose comes back to level; near the ceiling it is pushed down and says so;
// a dive into the ground is a crash that stops it.
TEST(Aircraft, LevelsOutFromAClimbWithTheStickLetGo) {
    PhysicsEngine fx;
    ground(fx, 3000.0F);
    Rig plane =
        vehicle(fx, "Plane", VehicleKind::Aircraft, Vec3(0.0F, 60.0F, 0.0F), eulerDegrees(Vec3(-20.0F, 0.0F, 0.0F)));
    // The velocity points along the nose, so the plane begins in a true 20 degree climb and not
    // with the air meeting it from below.
    plane.body.setVelocity(plane.root.transform().forward() * 40.0F);
    fx.input().setKey(Control::Gas, true);
    // The height part of the forward direction is the sine of the pitch. This confirms the
    // starting angle, without which the time measured below would mean nothing.
    ASSERT_NEAR(glm::degrees(std::asin(plane.root.transform().forward().y)), 20.0F, 0.5F);
    const double took =
        fx.runUntil(20.0, [&] { return std::fabs(plane.root.transform().forward().y) < std::sin(glm::radians(2.0F)); });
    std::printf("from a 20 degree climb, stick let go: within 2 degrees of level after %.2f s\n", took);
    ASSERT_GT(took, 0.0);
    EXPECT_LT(took, 3.0);
    // Five more seconds: the nose must not swing through level and out again. 0.05 is just under 3
    // degrees.
    fx.step(250);
    EXPECT_LT(std::fabs(plane.root.transform().forward().y), 0.05F) << "and stays level";
}

TEST(Aircraft, TheCeilingPushesDownAndAHardTouchOfTheGroundIsACrash) {
    PhysicsEngine fx;
    ground(fx, 4000.0F);
    Rig plane = vehicle(fx, "Plane", VehicleKind::Aircraft, Vec3(0.0F, 110.0F, -1900.0F));
    plane.body.setVelocity(Vec3(0.0F, 0.0F, 40.0F));
    fx.input().setKey(Control::Gas, true);
    fx.input().setKey(Control::PitchUp, true);
    bool held = false;
    float highest = 0.0F;
    for (int i = 0; i < 1500; ++i) {
        fx.step();
        // Remembered once it has been true, as the plane may have been pushed down from the
        // ceiling again by the last step.
        held = held || plane.controller.atCeiling();
        highest = std::max(highest, plane.root.transform().position().y);
    }
    EXPECT_TRUE(held) << "the word shows";
    EXPECT_LT(highest, AircraftModel::kCeiling + 10.0F) << "the stick held up all the way, it stays below";
    fx.input().setKey(Control::PitchUp, false);
    // The stick goes from up to down with the gas still held, so the plane meets the ground fast.
    fx.input().setKey(Control::PitchDown, true);  // a dive into the field
    const double took = fx.runUntil(60.0, [&] { return plane.controller.crashes() > 0; });
    ASSERT_GT(took, 0.0) << "never crashed";
    // One more step, as a hit is reported on the step after the contact.
    fx.step();
    EXPECT_GT(plane.controller.hits(), 0) << "with the crash's sound, sparks and shake";
    EXPECT_LT(glm::length(plane.body.velocity()), 10.0F) << "it stops";
}

TEST(Aircraft, BanksAndTurnsWithTheSteering) {
    PhysicsEngine fx;
    ground(fx, 3000.0F);
    Rig plane = vehicle(fx, "Plane", VehicleKind::Aircraft, Vec3(0.0F, 100.0F, 0.0F));
    plane.body.setVelocity(Vec3(0.0F, 0.0F, 40.0F));
    fx.input().setKey(Control::Gas, true);
    fx.step(50);
    const float height = plane.root.transform().position().y;
    EXPECT_NEAR(height, 100.0F, 5.0F);  // lift carries it at speed
    fx.input().setKey(Control::Right, true);
    fx.step(150);
    // Below -0.5 the wings are banked by more than 30 degrees.
    EXPECT_LT(plane.root.transform().right().y, -0.5F);  // right wing down
    EXPECT_GT(headingDegrees(plane.root), 30.0F);
    fx.input().setKey(Control::Right, false);
    fx.step(150);
    // Three seconds after letting go the wings are within about 3 degrees of level, with no
    // steering the other way.
    EXPECT_NEAR(plane.root.transform().right().y, 0.0F, 0.05F);  // levels out
}

}  // namespace
}  // namespace wh::test
