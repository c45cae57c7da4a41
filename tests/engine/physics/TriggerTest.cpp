// Trigger volumes: enter, stay and leave per physics step, per collider,
// from the real shapes; leave when a collider goes away inside.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/physics/PhysicsEngine.h"

namespace wh::test {
namespace {

// Notes every trigger callback of its object with the physics step it came in.
class TriggerLog : public Component {
public:
    static constexpr const char* kTypeName = "TriggerLog";
    // Everything about the other collider is copied at the time of the callback, because after a
    // leave it may be freed while the entry is still read.
    struct Entry {
        long step;
        TriggerPhase phase;
        std::string other;
        std::string tag;
        bool otherDestroying;
    };
    std::vector<Entry> entries;
    // note reads the step count through this pointer, so it must be set before the first callback;
    // logOn does that as soon as it adds the component.
    RigidBodyWorld* world = nullptr;

    void triggerEnter(Collider& c) override { note(TriggerPhase::Enter, c); }
    void triggerStay(Collider& c) override { note(TriggerPhase::Stay, c); }
    void triggerLeave(Collider& c) override { note(TriggerPhase::Leave, c); }

    // An empty name counts the phase for every collider.
    int count(TriggerPhase phase, const std::string& other = "") const {
        int n = 0;
        for (const auto& e : entries) n += (e.phase == phase && (other.empty() || e.other == other)) ? 1 : 0;
        return n;
    }
    int countAt(long step, TriggerPhase phase) const {
        int n = 0;
        for (const auto& e : entries) n += (e.step == step && e.phase == phase) ? 1 : 0;
        return n;
    }

private:
    void note(TriggerPhase phase, Collider& c) {
        // The count has already moved on to the running step when callbacks come, so the number
        // noted equals stepCount() read just after that step.
        entries.push_back({world->stepCount(), phase, c.object().name(), c.object().tag(), c.object().destroying()});
    }
};

TriggerLog& logOn(PhysicsEngine& fx, SceneObject& trigger) {
    auto& log = trigger.addComponent<TriggerLog>();
    log.world = &fx.world();
    return log;
}

// A body at position with one box collider per offset, each on its own child.
SceneObject& bodyWithParts(PhysicsEngine& fx, const std::string& name, Vec3 position,
                           const std::vector<Vec3>& offsets) {
    SceneObject& root = fx.object(name, position);
    root.setTag("Player");
    auto& rb = root.addComponent<RigidBody>();
    // Without gravity the body stays where it was put, so overlaps change only when a test moves
    // something.
    rb.useGravity = false;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        // Parts are named by their index, such as CarPart0, which lets a test count the callbacks
        // of each collider separately.
        SceneObject& part = fx.object(name + "Part" + std::to_string(i), Vec3(0.0F), &root);
        part.transform().setLocalPosition(offsets[i]);
        part.setTag("Player");
        part.addComponent<Collider>().setSize(Vec3(0.5F));
    }
    return root;
}

class StayingColliders : public ::testing::TestWithParam<int> {};

TEST_P(StayingColliders, EnterOnceThenOneStayPerStepForEachCollider) {
    const int parts = GetParam();
    PhysicsEngine fx;
    auto& log = logOn(fx, fx.wall("Zone", Vec3(0.0F), Vec3(4.0F), true));
    std::vector<Vec3> offsets;
    // The offsets are -0.6 and 0.6. With boxes 0.5 m wide, the parts stay 0.7 m apart and lie well
    // inside the zone, which reaches 2 m either way.
    for (int i = 0; i < parts; ++i) offsets.emplace_back(-0.6F + 1.2F * static_cast<float>(i), 0.0F, 0.0F);
    bodyWithParts(fx, "Car", Vec3(0.0F), offsets);

    fx.step();
    const long first = fx.world().stepCount();
    // The first step reports the enter alone; stays begin with the step after it.
    EXPECT_EQ(log.countAt(first, TriggerPhase::Enter), parts);
    EXPECT_EQ(log.countAt(first, TriggerPhase::Stay), 0);
    fx.step(10);
    for (long s = first + 1; s <= first + 10; ++s) {
        EXPECT_EQ(log.countAt(s, TriggerPhase::Stay), parts) << "step " << s;
        EXPECT_EQ(log.countAt(s, TriggerPhase::Enter), 0) << "step " << s;
    }
    // The totals per step could also be right if one part were reported twice and the other not at
    // all, so each part must have ten stays of its own.
    for (int i = 0; i < parts; ++i) EXPECT_EQ(log.count(TriggerPhase::Stay, "CarPart" + std::to_string(i)), 10);
    EXPECT_EQ(log.count(TriggerPhase::Leave), 0);
}

INSTANTIATE_TEST_SUITE_P(OneAndTwo, StayingColliders, ::testing::Values(1, 2));

TEST(Triggers, StaysFollowPhysicsStepsNotFrames) {
    PhysicsEngine fx;
    auto& log = logOn(fx, fx.wall("Zone", Vec3(0.0F), Vec3(4.0F), true));
    fx.ball("Ball", Vec3(0.0F));
    fx.step();
    // Three steps in one long frame, none in frames too short for a step.
    fx.engine().frame(3.0F * PhysicsEngine::kStep);
    EXPECT_EQ(log.count(TriggerPhase::Stay), 3);
    // Together the two frames last 0.008 s, less than one step of 0.02 s, so no step comes due.
    fx.engine().frame(0.004F);
    fx.engine().frame(0.004F);
    EXPECT_EQ(log.count(TriggerPhase::Stay), 3);
    // At a time scale of zero no physics time passes, so even these calls to step must bring no
    // stay.
    fx.engine().time().setTimeScale(0.0F);
    fx.step(5);
    EXPECT_EQ(log.count(TriggerPhase::Stay), 3);
}

struct ShapeCase {
    const char* name;
    ShapeKind triggerShape;
    Vec3 triggerEuler;
    Vec3 ballAt;
    bool inside;
};

class TriggerShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(TriggerShapes, OverlapComesFromTheShapeNotItsBox) {
    const ShapeCase& c = GetParam();
    PhysicsEngine fx;
    SceneObject& zone = fx.object("Zone");
    zone.transform().setRotation(eulerDegrees(c.triggerEuler));
    auto& col = zone.addComponent<Collider>();
    // Size, radius and height are set for every case, whatever its shape, so that one body of code
    // serves all three kinds.
    col.setTrigger(true);
    col.setShape(c.triggerShape);
    col.setSize(Vec3(6.0F, 1.0F, 1.0F));  // box: a long bar along x, turned by the rotation
    col.setRadius(2.0F);                  // sphere; capsule with caps centred at y = -1 and 1
    col.setHeight(6.0F);
    auto& log = logOn(fx, zone);
    fx.ball("Ball", c.ballAt, 0.1F);
    fx.step(3);
    EXPECT_EQ(log.count(TriggerPhase::Enter), c.inside ? 1 : 0);
    // Of the three steps, the first gives the enter and the other two a stay each.
    EXPECT_EQ(log.count(TriggerPhase::Stay), c.inside ? 2 : 0);
}

// The outside cases lie within the shape's bounding box but off the shape. At (1.6, 1.6) the ball
// is 2.26 from the centre, more than the radii 2 + 0.1, while (1.3, 1.3) is 1.84 away. The two bar
// cases are both 1.70 from the centre, one along the turned bar and one square to it, where the
// bar is only 0.5 deep. Beside the cap the distance to its centre is 2.62, and inside it 1.58.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerShapes,
    ::testing::Values(
        ShapeCase{"SphereCorner", ShapeKind::Sphere, Vec3(0.0F), Vec3(1.6F, 1.6F, 0.0F), false},
        ShapeCase{"SphereInside", ShapeKind::Sphere, Vec3(0.0F), Vec3(1.3F, 1.3F, 0.0F), true},
        ShapeCase{"TurnedBarOffAxis", ShapeKind::Box, Vec3(0.0F, 45.0F, 0.0F), Vec3(1.2F, 0.0F, 1.2F), false},
        ShapeCase{"TurnedBarOnAxis", ShapeKind::Box, Vec3(0.0F, 45.0F, 0.0F), Vec3(1.2F, 0.0F, -1.2F), true},
        ShapeCase{"CapsuleBesideCap", ShapeKind::Capsule, Vec3(0.0F), Vec3(1.8F, 2.9F, 0.0F), false},
        ShapeCase{"CapsuleInCap", ShapeKind::Capsule, Vec3(0.0F), Vec3(0.5F, 2.5F, 0.0F), true}),
    [](const auto& c) { return c.param.name; });

TEST(Triggers, BodiesOfAnyTagPassThroughWithTheirTag) {
    PhysicsEngine fx;
    auto& log = logOn(fx, fx.wall("Gate", Vec3(0.0F), Vec3(4.0F, 4.0F, 1.0F), true));
    RigidBody& player = fx.ball("Player", Vec3(-1.0F, 0.0F, -3.0F));
    player.object().setTag("Player");
    player.setVelocity(Vec3(0.0F, 0.0F, 10.0F));
    RigidBody& traffic = fx.ball("Traffic", Vec3(1.0F, 0.0F, -3.0F));
    traffic.object().setTag("Traffic");
    traffic.setVelocity(Vec3(0.0F, 0.0F, 10.0F));
    // At 0.2 m per step the balls cover 12 m, from z = -3 to 9, which takes them right through the
    // gate and out again. They run 2 m apart, so they never touch each other.
    fx.step(60);

    for (const std::string name : {"Player", "Traffic"}) {
        EXPECT_EQ(log.count(TriggerPhase::Enter, name), 1) << name;
        EXPECT_EQ(log.count(TriggerPhase::Leave, name), 1) << name;
        // 1.5 m of overlap (1 m gate, 0.5 m ball) at 0.2 m per step.
        EXPECT_GE(log.count(TriggerPhase::Stay, name), 5) << name;
    }
    // Each ball has the same word for name and tag, so this shows that the tag came from the right
    // object.
    for (const auto& e : log.entries) EXPECT_EQ(e.tag, e.other);
    EXPECT_GT(player.transform().position().z, 5.0F);  // the trigger did not stop it
}

enum class GoneBy { Deactivating, DestroyingBetweenSteps, DestroyingAfterTheStep };

class ColliderGoesAway : public ::testing::TestWithParam<GoneBy> {};

TEST_P(ColliderGoesAway, LeaveIsReportedOnceAndNothingAfter) {
    PhysicsEngine fx;
    auto& log = logOn(fx, fx.wall("Zone", Vec3(0.0F), Vec3(4.0F), true));
    RigidBody& ball = fx.ball("Ball", Vec3(0.0F));
    // One enter and two stays are on record before the ball goes; the counts at the end of the
    // test build on them.
    fx.step(3);
    ASSERT_EQ(log.count(TriggerPhase::Enter), 1);
    ASSERT_EQ(log.count(TriggerPhase::Stay), 2);

    SceneObject& o = ball.object();
    switch (GetParam()) {
        case GoneBy::Deactivating:
            // The object stays alive here, so it can be switched on again further down. After the
            // other two ways o must not be touched any more.
            o.setActive(false);
            fx.step();
            break;
        case GoneBy::DestroyingBetweenSteps:
            // Destruction is put off, so the next step can still report the leave with the
            // object's name and its destroying flag.
            fx.scenes().destroy(o);
            fx.step();
            break;
        case GoneBy::DestroyingAfterTheStep:
            // The end of a frame without a step frees it: the leave comes then.
            fx.scenes().destroy(o);
            fx.engine().frame(0.0F);
            break;
    }
    ASSERT_EQ(log.count(TriggerPhase::Leave, "Ball"), 1);
    EXPECT_EQ(log.entries.back().phase, TriggerPhase::Leave);
    // A switched-off object is not being destroyed, so the flag is expected only for the other two
    // ways.
    if (GetParam() != GoneBy::Deactivating) {
        EXPECT_TRUE(log.entries.back().otherDestroying);
    }
    // Comparing the whole log, and not just the leaves, also catches a late stay or a second
    // enter.
    const auto before = log.entries.size();
    fx.step(5);
    EXPECT_EQ(log.entries.size(), before);

    if (GetParam() == GoneBy::Deactivating) {
        o.setActive(true);
        // Coming back counts as a new overlap: of these two steps the first adds an enter, making
        // 2, and the second a stay, making 3.
        fx.step(2);
        EXPECT_EQ(log.count(TriggerPhase::Enter), 2);
        EXPECT_EQ(log.count(TriggerPhase::Stay), 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, ColliderGoesAway,
                         ::testing::Values(GoneBy::Deactivating, GoneBy::DestroyingBetweenSteps,
                                           GoneBy::DestroyingAfterTheStep));

TEST(Triggers, AnInactiveTriggerHearsNothingAndSeesEntriesAgainWhenBack) {
    PhysicsEngine fx;
    SceneObject& zone = fx.wall("Zone", Vec3(0.0F), Vec3(4.0F), true);
    auto& log = logOn(fx, zone);
    fx.ball("Ball", Vec3(0.0F));
    fx.step(2);
    zone.setActive(false);
    fx.step(3);
    EXPECT_EQ(log.count(TriggerPhase::Enter), 1);
    EXPECT_EQ(log.count(TriggerPhase::Stay), 1);
    EXPECT_EQ(log.count(TriggerPhase::Leave), 0);  // its object was off: no callbacks
    zone.setActive(true);
    fx.step();
    // The ball never moved, yet it enters again, because the overlap from before the zone was
    // switched off is not carried over.
    EXPECT_EQ(log.count(TriggerPhase::Enter), 2);
}

// Like a landing zone: switches off the object of a collider staying in it.
struct SwitchOff : Component {
    static constexpr const char* kTypeName = "SwitchOff";
    int stays = 0;
    void triggerStay(Collider& c) override {
        ++stays;
        // This changes the other object while the world is still handing out callbacks, so the
        // world must cope with colliders that go inactive halfway through.
        c.object().setActive(false);
    }
};

TEST(Triggers, CallbacksMaySwitchOffTheOtherObject) {
    PhysicsEngine fx;
    SceneObject& zone = fx.wall("Zone", Vec3(0.0F), Vec3(4.0F), true);
    auto& off = zone.addComponent<SwitchOff>();
    auto& log = logOn(fx, zone);
    RigidBody& a = fx.ball("A", Vec3(-1.0F, 0.0F, 0.0F));
    RigidBody& b = fx.ball("B", Vec3(1.0F, 0.0F, 0.0F));
    fx.step(4);
    // Both balls enter in the first step and stay in the second, where each is switched off. The
    // last two steps must add no more stays, so the count ends at one for each ball.
    EXPECT_EQ(off.stays, 2);
    EXPECT_FALSE(a.object().ownActive());
    EXPECT_FALSE(b.object().ownActive());
    EXPECT_EQ(log.count(TriggerPhase::Leave), 2);
}

TEST(Triggers, OnlyTriggersCarriedByABodySeeStaticGeometry) {
    PhysicsEngine fx;
    fx.wall("Ground", Vec3(0.0F, -0.5F, 0.0F), Vec3(20.0F, 1.0F, 20.0F));
    // The zone reaches from y = -1 to 1 and so cuts into the ground, whose top is at 0; its log
    // must stay empty all the same, because no body carries it.
    auto& fixedLog = logOn(fx, fx.wall("FixedZone", Vec3(0.0F), Vec3(2.0F), true));
    SceneObject& cart = fx.object("Cart", Vec3(5.0F, 0.0F, 0.0F));
    // Being kinematic keeps the cart at its height, so the sensor goes on overlapping the ground
    // through the whole test.
    cart.addComponent<RigidBody>().kinematic = true;
    SceneObject& sensor = fx.object("Sensor", Vec3(0.0F), &cart);
    sensor.transform().setLocalPosition(Vec3(0.0F));
    auto& c = sensor.addComponent<Collider>();
    c.setSize(Vec3(2.0F));
    c.setTrigger(true);
    auto& carriedLog = logOn(fx, sensor);
    fx.step(2);
    EXPECT_TRUE(fixedLog.entries.empty());
    EXPECT_EQ(carriedLog.count(TriggerPhase::Enter, "Ground"), 1);
    EXPECT_EQ(carriedLog.count(TriggerPhase::Enter, "FixedZone"), 0);  // triggers never see triggers

    // Static geometry that the carried trigger reaches, and that moves away from it.
    SceneObject& post = fx.wall("Post", Vec3(5.0F, 0.0F, 8.0F), Vec3(1.0F, 4.0F, 1.0F));
    fx.step(2);
    EXPECT_EQ(carriedLog.count(TriggerPhase::Enter, "Post"), 0);
    // The sensor now covers z from 6 to 8 and reaches the post, which begins at 7.5. At the cart's
    // old place it ended at z = 1.
    cart.transform().setPosition(Vec3(5.0F, 0.0F, 7.0F));
    fx.step(2);
    EXPECT_EQ(carriedLog.count(TriggerPhase::Enter, "Post"), 1);
    // Six steps have run so far: one enter and five stays. Moving the cart across the ground does
    // not break that overlap.
    EXPECT_EQ(carriedLog.count(TriggerPhase::Stay, "Ground"), 5);
    // This time the static side moves: the post now begins at z = 11.5, out of the sensor's reach,
    // and that must end the overlap just as a move of the cart would.
    post.transform().setPosition(Vec3(5.0F, 0.0F, 12.0F));
    fx.step(2);
    EXPECT_EQ(carriedLog.count(TriggerPhase::Leave, "Post"), 1);
    EXPECT_EQ(carriedLog.count(TriggerPhase::Leave, "Ground"), 0);
}

TEST(Triggers, ABodysOwnTriggerDoesNotReportTheBody) {
    PhysicsEngine fx;
    SceneObject& car = bodyWithParts(fx, "Car", Vec3(0.0F), {Vec3(0.0F)});
    SceneObject& door = fx.object("Door", Vec3(0.0F), &car);
    auto& c = door.addComponent<Collider>();
    // The trigger reaches 1.5 m each way, so it overlaps both the car's own part at the centre and
    // the walker at x = 1.
    c.setSize(Vec3(3.0F));
    c.setTrigger(true);
    auto& log = logOn(fx, door);
    fx.ball("Walker", Vec3(1.0F, 0.0F, 0.0F));
    fx.step(2);
    // The count over all names must be 1 as well, which rules out an enter from the car's own
    // collider.
    EXPECT_EQ(log.count(TriggerPhase::Enter), 1);
    EXPECT_EQ(log.count(TriggerPhase::Enter, "Walker"), 1);
}

TEST(Triggers, ASceneLoadReportsLeaveToSurvivingTriggers) {
    PhysicsEngine fx;
    fx.writeScene("Next", R"({ "objects": [] })");
    SceneObject& zone = fx.wall("Zone", Vec3(0.0F), Vec3(4.0F), true);
    // Only the zone is kept, so loading the empty scene destroys the ball while it is still
    // inside.
    fx.scenes().keepAcrossLoads(zone);
    auto& log = logOn(fx, zone);
    fx.ball("Ball", Vec3(0.0F));
    fx.step(2);
    ASSERT_TRUE(fx.engine().tree().loadNow("Next"));
    // No step has run since the load, so the leave must have been reported during it.
    EXPECT_EQ(log.count(TriggerPhase::Leave, "Ball"), 1);
    EXPECT_TRUE(log.entries.back().otherDestroying);
    fx.step(3);
    // The one stay dates from the second step before the load; the three steps after it must add
    // none.
    EXPECT_EQ(log.count(TriggerPhase::Stay), 1);
    // What is left is the zone's own collider, so the ball's has been taken out of the world.
    EXPECT_EQ(fx.world().colliderCount(), 1U);
}

}  // namespace
}  // namespace wh::test
