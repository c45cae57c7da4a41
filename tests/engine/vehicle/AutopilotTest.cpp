// The autopilot drives the active vehicle, aircraft or character to its
// target across small maps, in bounded game time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/vehicle/Autopilot.h"
#include "engine/vehicle/VehicleRigs.h"
#include "engine/vehicle/WaterSource.h"
#include "platform/runtime.h"

namespace wh::test {
namespace {

// Nine city blocks of 20 m with 14 m streets between them.
void cityBlocks(PhysicsEngine& fx) {
    ground(fx, 300.0F);
    // Blocks 20 m wide centred on -34, 0 and 34 cover -44 to -24, -10 to 10 and 24 to 44, which
    // leaves streets centred on -17 and 17. The trips start and end on those two lines, so moving
    // a block also means moving the starts, targets and waypoints.
    for (float x : {-34.0F, 0.0F, 34.0F}) {
        for (float z : {-34.0F, 0.0F, 34.0F}) fx.wall("Block", Vec3(x, 5.0F, z), Vec3(20.0F, 10.0F, 20.0F));
    }
}

// Puts the autopilot on an object of its own and does not hand it the vehicle. The target may be
// null, for a test that gives a name or tag later. The component belongs to an object of fx, so
// the reference is good only while fx lives.
Autopilot& pilot(PhysicsEngine& fx, SceneObject* target, float speed) {
    auto& ap = fx.object("Pilot").addComponent<Autopilot>();
    ap.setTarget(target);
    ap.setSpeed(speed);
    return ap;
}

// One trip across the blocks. Start and target lie 34 m apart in x and 120 m in z, about 125 m in
// a straight line, so at full pace the car needs at least 10.4 s, the truck 12.5 s and the walker
// 20.8 s. The bounds leave room for the way round, the start and the corners.
struct TripCase {
    const char* name;
    VehicleKind kind;
    float speed;
    double bound;  // seconds of game time
};

class AcrossTheCity : public ::testing::TestWithParam<TripCase> {};

TEST_P(AcrossTheCity, ReachesATargetBehindTheBlocksInBoundedTime) {
    const TripCase& c = GetParam();
    PhysicsEngine fx;
    cityBlocks(fx);
    // The straight line from start to target runs through the middle block.
    Rig rig = vehicle(fx, "Player", c.kind, Vec3(-17.0F, 0.5F, -60.0F));
    SceneObject& target = fx.object("Target", Vec3(17.0F, 0.0F, 60.0F));
    Autopilot& ap = pilot(fx, &target, c.speed);
    // The wait ends at the first step on which the autopilot says it has arrived. Only a result
    // above zero counts as an arrival; anything else fails the next line, which prints where the
    // vehicle got stuck.
    const double took = fx.runUntil(c.bound, [&] { return ap.arrived(); });
    ASSERT_GT(took, 0.0) << "still at " << rig.root.transform().position().x << ", "
                         << rig.root.transform().position().z;
    // Checks the autopilot's word against the real positions. The distance includes height, as the
    // root rides above the ground while the target lies on it, hence the metre of slack.
    EXPECT_LE(glm::length(rig.root.transform().position() - target.transform().position()), ap.arriveDistance + 1.0F);
    // Then it stops there.
    fx.step(150);
    // Three seconds on, at 50 steps a second, it must stand almost still: arriving while rolling
    // past the target is not enough.
    EXPECT_LT(glm::length(rig.body.velocity()), 0.3F);
    // The dot product is the cosine of the tilt, so 0.95 allows about 18 degrees.
    EXPECT_GT(glm::dot(rig.root.transform().up(), Vec3(0.0F, 1.0F, 0.0F)), 0.95F);
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores only.
INSTANTIATE_TEST_SUITE_P(Vehicles, AcrossTheCity,
                         ::testing::Values(TripCase{"Car", VehicleKind::Car, 12.0F, 30.0},
                                           TripCase{"Truck", VehicleKind::Truck, 10.0F, 40.0},
                                           TripCase{"OnFoot", VehicleKind::OnFoot, 6.0F, 40.0}),
                         [](const auto& c) { return c.param.name; });

// Where a car driven across the city stands after a number of steps.
Vec3 tripAfter(int steps) {
    // A new engine for each call, so nothing left over from one trip can reach the next and hide
    // or cause a difference.
    PhysicsEngine fx;
    cityBlocks(fx);
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(-17.0F, 0.5F, -60.0F));
    pilot(fx, &fx.object("Target", Vec3(17.0F, 0.0F, 60.0F)), 12.0F);
    fx.step(steps);
    // The position goes out by value, as the car and its engine end with this function.
    return car.root.transform().position();
}

TEST(Autopilot, TheSameTripEndsInTheSamePlace) {
    const Vec3 a = tripAfter(600);
    const Vec3 b = tripAfter(600);
    // Compared exactly, with no tolerance: a difference in the last bit already means that the
    // trip depends on something besides its inputs.
    EXPECT_EQ(a, b);
    // One step less gives another place, which proves the car was still moving at step 600. Two
    // cars parked at the target would agree without showing anything.
    EXPECT_NE(a, tripAfter(599));
}

TEST(Autopilot, FollowsItsWaypointsInOrder) {
    PhysicsEngine fx;
    cityBlocks(fx);
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(-17.0F, 0.5F, -60.0F));
    SceneObject& target = fx.object("Target", Vec3(17.0F, 0.0F, 60.0F));
    Autopilot& ap = pilot(fx, &target, 12.0F);
    // Round the west side of the middle block, along the north street.
    const std::vector<Vec3> route = {Vec3(-17.0F, 0.0F, 17.0F), Vec3(17.0F, 0.0F, 17.0F)};
    // Waypoints are followed in the order they are added. The route is 77 m north, 34 m east and
    // 43 m on to the target: 154 m, or about 13 s at 12 m/s, well inside the 40 s given below.
    for (const Vec3& p : route) ap.addWaypoint(&fx.object("Waypoint", p));
    // -1 stands for not reached yet. The clock moves on before the check, so a real time is always
    // above zero and the two cannot be confused.
    std::vector<double> reachedAt(route.size(), -1.0);
    double t = 0.0;
    const double took = fx.runUntil(40.0, [&] {
        t += PhysicsEngine::kStep;
        for (std::size_t i = 0; i < route.size(); ++i) {
            const Vec3 d = car.root.transform().position() - route[i];
            // Only the first time inside the radius is kept, so lingering near a waypoint cannot
            // move its time. Height is left out because the waypoints lie on the ground and the
            // car's root rides above it.
            if (reachedAt[i] < 0.0 && glm::length(Vec3(d.x, 0.0F, d.z)) <= ap.waypointRadius + 0.5F) reachedAt[i] = t;
        }
        return ap.arrived();
    });
    ASSERT_GT(took, 0.0);
    ASSERT_GT(reachedAt[0], 0.0);
    ASSERT_GT(reachedAt[1], 0.0);
    EXPECT_LT(reachedAt[0], reachedAt[1]);
    // The index of the next waypoint equals their number once the last one is behind, so none was
    // still open on arrival.
    EXPECT_EQ(ap.nextWaypoint(), route.size());
}

TEST(Autopilot, BacksOutWhenItsNoseIsAgainstAWall) {
    PhysicsEngine fx;
    ground(fx);
    // The near face stands at z = 2.5 and the car's nose at about 2.1, too close to steer clear
    // going forward. The wall runs from x = -20 to 20, so the way to the target leads round one of
    // its ends.
    fx.wall("Wall", Vec3(0.0F, 3.0F, 3.0F), Vec3(40.0F, 6.0F, 1.0F));
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F, 0.5F, 0.0F));
    SceneObject& target = fx.object("Target", Vec3(0.0F, 0.0F, 30.0F));
    Autopilot& ap = pilot(fx, &target, 10.0F);
    EXPECT_GT(fx.runUntil(60.0, [&] { return ap.arrived(); }), 0.0);
    EXPECT_GT(car.root.transform().position().z, 20.0F);
}

TEST(Autopilot, FindsItsTargetByNameOrTag) {
    PhysicsEngine fx;
    ground(fx);
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F, 0.5F, 0.0F));
    SceneObject& finish = fx.object("Arrival", Vec3(0.0F, 0.0F, 40.0F));
    finish.setTag("Finish");
    Autopilot& ap = pilot(fx, nullptr, 10.0F);
    fx.step(100);
    EXPECT_EQ(ap.currentTarget(), nullptr);
    EXPECT_LT(glm::length(car.body.velocity()), 0.5F);  // nowhere to go: it waits
    ap.setTargetTag("Finish");
    // No step runs between setting the tag and asking, so the target is looked up at once and not
    // on the next step.
    EXPECT_EQ(ap.currentTarget(), &finish);
    ap.setTargetName("Elsewhere");
    EXPECT_EQ(ap.currentTarget(), &finish);  // no such name: the tag still counts
    // The object appears after its name was set and is still found, so the name has to be looked
    // up again later on. Once it matches, it goes before the tag.
    SceneObject& named = fx.object("Elsewhere", Vec3(-30.0F, 0.0F, 0.0F));
    EXPECT_EQ(ap.currentTarget(), &named);
    EXPECT_GT(fx.runUntil(30.0, [&] { return ap.arrived(); }), 0.0);
    // The named object lies at x = -30 and the tagged one at x = 0, so this tells which of the two
    // the car drove to.
    EXPECT_LT(car.root.transform().position().x, -20.0F);
}

// A car of the traffic: a kinematic body moved by hand at a steady speed,
// as the town's traffic is.
struct TrafficCar : Component {
    static constexpr const char* kTypeName = "TrafficCar";
    Vec3 velocity{0.0F};
    void physicsStep() override {
        // Moves the transform directly, by speed times step: at 4 m/s and 50 steps a second that
        // is 0.08 m a step.
        transform().setPosition(transform().position() + velocity * runtime().time().stepSeconds());
    }
};

TrafficCar& trafficCar(PhysicsEngine& fx, const std::string& name, Vec3 at, Vec3 velocity) {
    SceneObject& o = fx.object(name, at);
    auto& rb = o.addComponent<RigidBody>();
    // Kinematic and without gravity, so that contacts do not push it off its line and it does not
    // sink: only physicsStep above moves it.
    rb.kinematic = true;
    rb.useGravity = false;
    auto& c = o.addComponent<Collider>();
    c.setSize(Vec3(1.8F, 1.4F, 4.2F));
    // Half the height is 0.7 m, so a centre at 0.8 m leaves the box 0.1 m clear of the ground when
    // the object stands at height zero.
    c.setCenter(Vec3(0.0F, 0.8F, 0.0F));
    auto& car = o.addComponent<TrafficCar>();
    car.velocity = velocity;
    return car;
}

// A slow car ahead and no room to pass on the left, where the other lane
// would be: the autopilot follows at its pace and distance instead of going
// round it on the verge.
TEST(Autopilot, QueuesBehindASlowCarWhereItCannotPassSafely) {
    PhysicsEngine fx;
    ground(fx, 600.0F);
    // The kerb's near face is at x = -2.4 and the slow car's side at -0.9. The 1.5 m between them
    // is less than the 1.8 m width of a traffic car. The kerb runs from z = -100 to 300, past the
    // target, so no gap opens on the way.
    fx.wall("Kerb", Vec3(-2.6F, 0.5F, 100.0F), Vec3(0.4F, 1.0F, 400.0F));
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F, 0.5F, 0.0F));
    // In the 25 s of the run it gets from z = 25 to about 125, so it stays between the car and the
    // target at 280 throughout.
    TrafficCar& slow = trafficCar(fx, "Slow", Vec3(0.0F, 0.0F, 25.0F), Vec3(0.0F, 0.0F, 4.0F));
    pilot(fx, &fx.object("Target", Vec3(0.0F, 0.0F, 280.0F)), 12.0F);
    float closest = 1e9F;
    float widest = 0.0F;
    for (int i = 0; i < static_cast<int>(25.0F / PhysicsEngine::kStep); ++i) {
        fx.step();
        const Vec3 me = car.root.transform().position();
        closest = std::min(closest, slow.transform().position().z - me.z);
        widest = std::max(widest, std::abs(me.x));
    }
    // Both positions are the cars' middles, so one car length of 4.2 m comes off first: more than
    // 6.2 m between them means more than 2 m between the bumpers.
    EXPECT_GT(closest, 4.2F + 2.0F) << "kept its distance, bumper to bumper";
    EXPECT_LT(widest, 1.0F) << "stayed in its lane";
    EXPECT_NEAR(car.controller.forwardSpeed(), 4.0F, 1.0F) << "at the pace of the car ahead";
    EXPECT_LT(slow.transform().position().z - car.root.transform().position().z, 16.0F) << "not dropping back";
}

// A car stands in the lane: the autopilot stops behind it, waits while a car
// comes the other way, then goes round once that lane is clear.
TEST(Autopilot, GoesRoundAStoppedCarOnlyOnceTheOtherLaneIsClear) {
    PhysicsEngine fx;
    ground(fx, 600.0F);
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F, 0.5F, 0.0F));
    TrafficCar& parked = trafficCar(fx, "Parked", Vec3(0.0F, 0.0F, 30.0F), Vec3(0.0F));
    // It drives in the lane 3.5 m to the left and needs 15 s to come level with the parked car,
    // while the player's car could be there in about 3 s. Without a wait the two would meet beside
    // the parked car.
    TrafficCar& oncoming = trafficCar(fx, "Oncoming", Vec3(-3.5F, 0.0F, 90.0F), Vec3(0.0F, 0.0F, -4.0F));
    Autopilot& ap = pilot(fx, &fx.object("Target", Vec3(0.0F, 0.0F, 120.0F)), 12.0F);
    bool leftLaneWhileOncoming = false;
    float nearestOncoming = 1e9F;
    float nearestParked = 1e9F;
    double stoppedBehindAt = -1.0;
    double t = 0.0;
    const double took = fx.runUntil(60.0, [&] {
        t += PhysicsEngine::kStep;
        const Vec3 me = car.root.transform().position();
        const Vec3 other = oncoming.transform().position();
        // The other car counts as coming until it is 2 m behind. Up to 1.2 m to the left is still
        // taken as being in the lane, so small corrections do not fail the test.
        if (other.z > me.z - 2.0F && me.x < -1.2F) leftLaneWhileOncoming = true;
        nearestOncoming = std::min(nearestOncoming, glm::length(other - me));
        nearestParked = std::min(nearestParked, glm::length(parked.transform().position() - me));
        // The car also stands still at its start, at z = 0. Asking for more than 10 m of progress
        // keeps that from passing for the wait behind the parked car.
        if (stoppedBehindAt < 0.0 && std::abs(car.controller.forwardSpeed()) < 0.2F && me.z > 10.0F)
            stoppedBehindAt = t;
        return ap.arrived();
    });
    ASSERT_GT(took, 0.0) << "never got past";
    EXPECT_GT(stoppedBehindAt, 0.0) << "it waited behind the car first";
    EXPECT_FALSE(leftLaneWhileOncoming) << "it pulled out with a car coming";
    // In the middle of their lanes the cars pass 3.5 m apart, so this allows half a metre of
    // drift.
    EXPECT_GT(nearestOncoming, 3.0F);
    EXPECT_GT(nearestParked, 2.2F);
}

TEST(Autopilot, GivesTheControlsBackWhenSwitchedOff) {
    PhysicsEngine fx;
    ground(fx);
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F, 0.5F, 0.0F));
    SceneObject& target = fx.object("Target", Vec3(0.0F, 0.0F, 200.0F));
    Autopilot& ap = pilot(fx, &target, 10.0F);
    // The brake stays held through both halves of the test, so switching the autopilot off is the
    // only thing that changes who drives.
    fx.input().setKey(Control::Brake, true);
    fx.step(100);
    EXPECT_GT(car.controller.forwardSpeed(), 5.0F);  // the autopilot drives, not the keys
    ap.setEnabled(false);
    fx.step(100);
    EXPECT_LT(car.controller.forwardSpeed(), 0.0F);  // the player's brake, then reverse
}

// Counts the water that stays in a target.
struct WaterCounter : Component {
    static constexpr const char* kTypeName = "WaterCounter";
    int stays = 0;
    // Counts calls with a collider tagged Water and ignores other colliders, so the truck driving
    // up to the fire adds nothing.
    void triggerStay(Collider& c) override { stays += c.object().hasTag("Water") ? 1 : 0; }
};

TEST(Autopilot, DrivesUpToAFireAndHoldsTheWaterNearIt) {
    PhysicsEngine fx;
    cityBlocks(fx);
    Rig truck = vehicle(fx, "FireTruck", VehicleKind::Truck, Vec3(-17.0F, 0.5F, -60.0F));
    // A child of the truck, so it moves and turns with it, 3 m above and 3 m ahead of its root.
    SceneObject& cannon = fx.object("Cannon", Vec3(0.0F), &truck.root);
    cannon.transform().setLocalPosition(Vec3(0.0F, 3.0F, 3.0F));
    cannon.addComponent<WaterSource>();
    SceneObject& fire = fx.wall("Fire", Vec3(17.0F, 1.5F, 60.0F), Vec3(6.0F, 3.0F, 6.0F), true);
    auto& counter = fire.addComponent<WaterCounter>();
    Autopilot& ap = pilot(fx, &fire, 10.0F);
    ap.arriveDistance = 11.0F;
    // Farther out than the arrive distance, so the water is already due on the last 5 m of the way
    // and not only once the truck has stopped.
    ap.waterDistance = 16.0F;
    fx.step(50);
    // One second in, the truck is still more than 100 m from the fire, far outside the 16 m.
    EXPECT_FALSE(ap.holdingWater());
    const double took = fx.runUntil(60.0, [&] { return counter.stays > 30; });
    EXPECT_GT(took, 0.0);
    EXPECT_TRUE(ap.holdingWater());
    EXPECT_TRUE(ap.arrived());
    // The fire goes out: the water stops.
    fire.setActive(false);
    fx.step(2);
    EXPECT_FALSE(ap.holdingWater());
    // Asks the nozzle itself as well, as the autopilot's own flag could drop while the water ran
    // on.
    EXPECT_FALSE(cannon.find<WaterSource>()->flowing());
}

TEST(Autopilot, TakesAnAircraftOffAndLandsItAtTheTarget) {
    PhysicsEngine fx;
    ground(fx, 4000.0F);
    Rig plane = vehicle(fx, "Plane", VehicleKind::Aircraft, Vec3(0.0F, 0.5F, -1200.0F));
    SceneObject& strip = fx.object("LandingZone", Vec3(0.0F, 0.0F, 600.0F));
    Autopilot& ap = pilot(fx, &strip, 40.0F);
    ap.landAtTarget = true;
    ap.arriveDistance = 10.0F;
    float highest = 0.0F;
    const double took = fx.runUntil(120.0, [&] {
        highest = std::max(highest, plane.root.transform().position().y);
        // Arriving does not end the wait by itself: the plane must also have come to rest. The way
        // is 1800 m, 45 s at 40 m/s, and the rest of the 120 s is for take-off and landing.
        return ap.arrived() && std::abs(plane.controller.forwardSpeed()) < 0.5F;
    });
    ASSERT_GT(took, 0.0);
    EXPECT_EQ(plane.controller.crashes(), 0) << "a landing, not a crash";
    EXPECT_GT(highest, 20.0F);  // it flew
    EXPECT_TRUE(plane.controller.grounded());
    // The arrive distance of 10 m plus 5 m for the height of the root and the last of the roll.
    EXPECT_LT(glm::length(plane.root.transform().position() - strip.transform().position()), 15.0F);
    EXPECT_GT(glm::dot(plane.root.transform().up(), Vec3(0.0F, 1.0F, 0.0F)), 0.98F);
}

TEST(Autopilot, FliesThroughACoursePointInTheAir) {
    PhysicsEngine fx;
    ground(fx, 4000.0F);
    Rig plane = vehicle(fx, "Plane", VehicleKind::Aircraft, Vec3(0.0F, 0.5F, -1200.0F));
    SceneObject& point = fx.object("CoursePoint", Vec3(150.0F, 40.0F, 400.0F));
    // Unlike the landing above, landAtTarget is left as it is here. The point lies 150 m to the
    // side and 40 m up, about 1600 m away, or 40 s at this speed.
    Autopilot& ap = pilot(fx, &point, 40.0F);
    ap.arriveDistance = 10.0F;
    EXPECT_GT(fx.runUntil(90.0, [&] { return ap.arrived(); }), 0.0);
    EXPECT_FALSE(plane.controller.grounded());
}

}  // namespace
}  // namespace wh::test
