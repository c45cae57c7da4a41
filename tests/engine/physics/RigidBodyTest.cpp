// Rigid bodies: velocities, linear drag, gravity onto static geometry,
// forces, kinematic bodies, moves by the game, and the same results for the
// same inputs.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/physics/PhysicsEngine.h"

namespace wh::test {
namespace {

// Drives bodies through the PhysicsEngine fixture and checks their speed and place after a known
// number of fixed steps. Each test builds its own fixture, adds objects with colliders and bodies,
// sets a velocity, force or transform, calls step and reads the body and transform back. The
// expected numbers follow from a step of 0.02 s, so 50 steps are one second and 1 m/s is 0.02 m
// per step. Set-up has to come before the step that should feel it, since nothing moves between
// steps.
struct DragCase {
    float drag;
    float speedAfterOneSecond;
};

class LinearDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(LinearDrag, SlowsABodyByItsDragPerStep) {
    PhysicsEngine fx;
    RigidBody& rb = fx.ball("Ball", Vec3(0.0F));
    rb.setLinearDrag(GetParam().drag);
    rb.setVelocity(Vec3(10.0F, 0.0F, 0.0F));
    fx.step(50);
    // Starting from 10, a drag of 1 leaves 10 / 1.02^50, about 3.72, and a drag of 5 leaves 10 /
    // 1.1^50, about 0.085. The tolerance is small enough to tell even that last value from a full
    // stop.
    EXPECT_NEAR(glm::length(rb.velocity()), GetParam().speedAfterOneSecond, 0.01F);
    // A falling ball would gain speed along y and spoil the length checked above, so this shows
    // that drag alone was measured.
    EXPECT_NEAR(rb.velocity().y, 0.0F, 1e-5F);
}

// Each step keeps 1 / (1 + drag * 0.02) of the speed.
INSTANTIATE_TEST_SUITE_P(Values, LinearDrag,
                         ::testing::Values(DragCase{0.0F, 10.0F}, DragCase{1.0F, 10.0F * std::pow(1.0F / 1.02F, 50.0F)},
                                           DragCase{5.0F, 10.0F * std::pow(1.0F / 1.1F, 50.0F)}));

TEST(RigidBody, DragSetWhileMovingTakesHoldAtTheNextStep) {
    PhysicsEngine fx;
    RigidBody& rb = fx.ball("Ball", Vec3(0.0F));
    rb.setVelocity(Vec3(0.0F, 0.0F, 8.0F));
    // The ten steps without drag make sure the body is already being simulated when the drag
    // changes. The speed must still be exactly 8 then, and one step later 8 / 1.1, about 7.27.
    fx.step(10);
    EXPECT_FLOAT_EQ(rb.velocity().z, 8.0F);
    rb.setLinearDrag(5.0F);
    fx.step();
    EXPECT_NEAR(rb.velocity().z, 8.0F / 1.1F, 1e-4F);
}

TEST(RigidBody, FallsOntoStaticGroundAndRestsOnIt) {
    PhysicsEngine fx;
    fx.wall("Ground", Vec3(0.0F, -0.5F, 0.0F), Vec3(50.0F, 1.0F, 50.0F));
    SceneObject& crate = fx.object("Crate", Vec3(0.0F, 5.0F, 0.0F));
    crate.addComponent<Collider>().setSize(Vec3(1.0F));
    RigidBody& rb = crate.addComponent<RigidBody>();
    fx.step(150);
    // The ground is 1 m thick around y = -0.5, so its top is at 0, and a 1 m crate rests with its
    // centre half a metre above that.
    EXPECT_NEAR(crate.transform().position().y, 0.5F, 0.03F);
    EXPECT_NEAR(glm::length(rb.velocity()), 0.0F, 0.05F);
}

// Static geometry is merged into one shape per area; a floor that goes must
// stop holding the crate up at once, whichever way it goes, while the rest
// of its area (the step beside it) still stands.
TEST(RigidBody, ACrateFallsWhenItsFloorGoesAndTheRestOfTheAreaStays) {
    // Each entry takes the floor's support away by another route: the object's active state, its
    // destruction, or the collider's trigger flag. A route that fails to rebuild the merged shape
    // shows up under its own name in the trace.
    const struct {
        const char* how;
        std::function<void(PhysicsEngine&, SceneObject&)> remove;
    } ways[] = {
        {"switched off", [](PhysicsEngine&, SceneObject& floor) { floor.setActive(false); }},
        {"destroyed", [](PhysicsEngine& fx, SceneObject& floor) { fx.scenes().destroy(floor); }},
        {"made a trigger", [](PhysicsEngine&, SceneObject& floor) { floor.find<Collider>()->setTrigger(true); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        // The floor is gone after each way, so the next one needs a scene of its own.
        PhysicsEngine fx;
        // The top of this lower ground is at y = -10, which leaves a falling crate plenty of room
        // to pass the -2 checked below.
        fx.wall("Ground", Vec3(0.0F, -10.5F, 0.0F), Vec3(50.0F, 1.0F, 50.0F));
        SceneObject& floor = fx.wall("Floor", Vec3(0.0F, -0.5F, 0.0F), Vec3(4.0F, 1.0F, 4.0F));
        // Floor and step have their tops at y = 0 but cover x from -2 to 2 and from 6 to 10, so
        // neither crate can lean on the other's support.
        fx.wall("Step", Vec3(8.0F, -0.5F, 0.0F), Vec3(4.0F, 1.0F, 4.0F));
        SceneObject& crate = fx.object("Crate", Vec3(0.0F, 0.5F, 0.0F));
        crate.addComponent<Collider>().setSize(Vec3(1.0F));
        crate.addComponent<RigidBody>();
        SceneObject& other = fx.object("Other", Vec3(8.0F, 0.5F, 0.0F));
        other.addComponent<Collider>().setSize(Vec3(1.0F));
        other.addComponent<RigidBody>();
        fx.step(50);
        // This has to be fatal: a crate that never rested on the floor would pass the fall check
        // below whether or not the removal worked.
        ASSERT_NEAR(crate.transform().position().y, 0.5F, 0.03F);
        way.remove(fx, floor);
        fx.step(50);
        EXPECT_LT(crate.transform().position().y, -2.0F) << "falls through where the floor was";
        EXPECT_NEAR(other.transform().position().y, 0.5F, 0.03F) << "the step still holds the other";
    }
}

TEST(RigidBody, AFastBallDoesNotPassThroughAThinWall) {
    PhysicsEngine fx;
    // The wall fills z from 4.85 to 5.15. Left unchecked, two successive steps would put the
    // ball's centre at 4.8 and 6.0, on either side of it.
    fx.wall("Wall", Vec3(0.0F, 0.0F, 5.0F), Vec3(10.0F, 10.0F, 0.3F));
    RigidBody& rb = fx.ball("Ball", Vec3(0.0F), 0.2F);
    rb.setVelocity(Vec3(0.0F, 0.0F, 60.0F));  // 1.2 m per step
    // A free ball would be at z = 36 after these steps, so ending below 5 means that it was
    // stopped.
    fx.step(30);
    EXPECT_LT(rb.transform().position().z, 5.0F);
}

TEST(RigidBody, AForceActsForOneStep) {
    PhysicsEngine fx;
    RigidBody& rb = fx.ball("Ball", Vec3(0.0F));
    rb.mass = 2.0F;
    rb.addForce(Vec3(0.0F, 0.0F, 20.0F));
    fx.step();
    // A force of 20 on a mass of 2 gives an acceleration of 10, which over 0.02 s adds 0.2 to the
    // speed.
    EXPECT_NEAR(rb.velocity().z, 20.0F / 2.0F * PhysicsEngine::kStep, 1e-5F);
    fx.step();
    // The speed stays at 0.2 because the force is dropped after the step that used it; a force
    // that was kept would have doubled it to 0.4.
    EXPECT_NEAR(rb.velocity().z, 0.2F, 1e-5F);
}

TEST(RigidBody, AKinematicBodyGoesWhereTheGamePutsIt) {
    PhysicsEngine fx;
    SceneObject& lift = fx.object("Lift", Vec3(0.0F, 2.0F, 0.0F));
    lift.addComponent<Collider>().setSize(Vec3(2.0F, 0.2F, 2.0F));
    RigidBody& rb = lift.addComponent<RigidBody>();
    rb.kinematic = true;
    fx.step(20);
    // Exact equality is meant here: no step may write to the transform of a body that the game
    // places.
    EXPECT_EQ(lift.transform().position(), Vec3(0.0F, 2.0F, 0.0F));  // no gravity for it
    // The lift's top is at 2.1 and the ball's lowest point at 2.15, so the ball starts just clear
    // of it and settles on it.
    RigidBody& ball = fx.ball("Ball", Vec3(0.0F, 2.4F, 0.0F), 0.25F, true);
    for (int i = 0; i < 50; ++i) {
        // The lift rises 2 cm before each step, which is 1 m/s, so it pushes the ball up instead
        // of jumping past it. The last pass puts it at 2.98, and the ball should then be near
        // 3.33.
        lift.transform().setPosition(Vec3(0.0F, 2.0F + 0.02F * static_cast<float>(i), 0.0F));
        fx.step();
    }
    // It carried the ball up with it.
    EXPECT_NEAR(ball.transform().position().y, lift.transform().position().y + 0.1F + 0.25F, 0.05F);
}

TEST(RigidBody, AMoveByTheGameKeepsTheVelocity) {
    PhysicsEngine fx;
    RigidBody& rb = fx.ball("Ball", Vec3(0.0F));
    rb.setVelocity(Vec3(1.0F, 0.0F, 0.0F));
    fx.step(5);
    // By now the ball has reached x = 0.1, and this sets x back to 0. One more step at 1 m/s must
    // give 0.02; a result near 0.12 would mean the simulation had kept its own position over the
    // game's.
    rb.transform().setPosition(Vec3(0.0F, 0.0F, 100.0F));
    fx.step();
    EXPECT_NEAR(rb.transform().position().x, 0.02F, 1e-5F);
    EXPECT_NEAR(rb.transform().position().z, 100.0F, 1e-5F);
    EXPECT_FLOAT_EQ(rb.velocity().x, 1.0F);
}

TEST(RigidBody, CollidersOnChildrenAreOneBody) {
    PhysicsEngine fx;
    fx.wall("Ground", Vec3(0.0F, -0.5F, 0.0F), Vec3(50.0F, 1.0F, 50.0F));
    SceneObject& cart = fx.object("Cart", Vec3(0.0F, 3.0F, 0.0F));
    // The body is added to a root without a collider, before any child exists, so colliders that
    // come later further down must still join it.
    cart.addComponent<RigidBody>();
    for (float x : {-1.0F, 1.0F}) {
        SceneObject& part = fx.object("Part", Vec3(0.0F), &cart);
        // The position passed to object is a world position, so the offset from the cart has to be
        // set as a local one afterwards.
        part.transform().setLocalPosition(Vec3(x, 0.0F, 0.0F));
        part.addComponent<Collider>().setSize(Vec3(0.5F));
    }
    fx.step(150);
    // The two parts count as one body through the cart, and the static ground does not count as a
    // body.
    EXPECT_EQ(fx.world().bodyCount(), 1U);
    EXPECT_NEAR(cart.transform().position().y, 0.25F, 0.03F);
    // Children keep the order in which they were made, so child 0 is the part at -1. Both offsets
    // must survive the landing, which also shows that the cart did not tip or turn.
    EXPECT_NEAR(cart.child(0)->transform().position().x, -1.0F, 0.02F);
    EXPECT_NEAR(cart.child(1)->transform().position().x, 1.0F, 0.02F);
}

TEST(RigidBody, ABodyLeavesTheWorldWithItsObjectAndComesBackWithIt) {
    PhysicsEngine fx;
    RigidBody& rb = fx.ball("Ball", Vec3(0.0F));
    rb.setVelocity(Vec3(0.0F, 0.0F, 1.0F));
    fx.step(5);
    rb.object().setActive(false);
    fx.step(5);
    // Switching the object off takes its body out of the world, but the component lives on, so rb
    // can still be used below.
    EXPECT_EQ(fx.world().bodyCount(), 0U);
    EXPECT_NEAR(rb.transform().position().z, 0.1F, 1e-5F);  // stood still while off
    rb.object().setActive(true);
    fx.step(5);
    // Five steps at 1 m/s add 0.1 m before the pause and 0.1 m after it, so the velocity has to
    // outlast the time spent out of the world.
    EXPECT_NEAR(rb.transform().position().z, 0.2F, 1e-5F);
}

TEST(RigidBody, ChangedColliderSizesTakeEffect) {
    PhysicsEngine fx;
    fx.wall("Ground", Vec3(0.0F, -0.5F, 0.0F), Vec3(50.0F, 1.0F, 50.0F));
    SceneObject& crate = fx.object("Crate", Vec3(0.0F, 1.0F, 0.0F));
    auto& c = crate.addComponent<Collider>();
    crate.addComponent<RigidBody>();
    fx.step(100);
    EXPECT_NEAR(crate.transform().position().y, 0.5F, 0.03F);
    c.setSize(Vec3(2.0F));
    // At its old height of 0.5 the 2 m cube would reach half a metre into the ground. Lifted to
    // 1.5 it starts clear and falls to rest at 1.0, while the old size would end at 0.5 again.
    crate.transform().setPosition(Vec3(0.0F, 1.5F, 0.0F));
    fx.step(100);
    EXPECT_NEAR(crate.transform().position().y, 1.0F, 0.03F);
}

// A small pile of crates with pushes, stepped with the same inputs twice.
std::vector<Vec3> pile(unsigned seed) {
    PhysicsEngine fx(seed);
    fx.wall("Ground", Vec3(0.0F, -0.5F, 0.0F), Vec3(50.0F, 1.0F, 50.0F));
    std::vector<RigidBody*> crates;
    for (int i = 0; i < 12; ++i) {
        // Heights are 1.1 m apart for 1 m crates, so none overlap at the start. The small shifts
        // in x and z make the stack lean and collapse, giving many contacts whose order could
        // affect the result.
        SceneObject& o = fx.object("Crate", Vec3(0.3F * static_cast<float>(i % 3), 1.0F + 1.1F * static_cast<float>(i),
                                                 0.2F * static_cast<float>(i % 2)));
        o.transform().setRotation(eulerDegrees(Vec3(0.0F, 17.0F * static_cast<float>(i), 0.0F)));
        o.addComponent<Collider>().setSize(Vec3(1.0F));
        auto& rb = o.addComponent<RigidBody>();
        rb.setVelocity(Vec3(0.5F * static_cast<float>(i % 4), 0.0F, -0.3F));
        crates.push_back(&rb);
    }
    fx.step(300);
    std::vector<Vec3> out;
    // Positions are copied out because the engine, and every body with it, is gone when this
    // function returns.
    for (RigidBody* rb : crates) out.push_back(rb->transform().position());
    return out;
}

TEST(RigidBody, TheSameInputsGiveTheSameResults) {
    const auto a = pile(7);
    const auto b = pile(7);
    ASSERT_EQ(a.size(), b.size());
    // There is no tolerance on purpose: in a pile, the smallest difference in one contact spreads
    // to the other crates.
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "crate " << i;
}

TEST(RigidBody, RaysHitSolidsButNotTriggersOrTheIgnoredBody) {
    PhysicsEngine fx;
    fx.wall("Wall", Vec3(0.0F, 0.0F, 10.0F), Vec3(4.0F, 4.0F, 1.0F));
    fx.wall("Zone", Vec3(0.0F, 0.0F, 5.0F), Vec3(4.0F), true);
    RigidBody& self = fx.ball("Self", Vec3(0.0F), 0.5F);
    fx.step();
    // The ray starts at the centre of the ignored ball and crosses the trigger between z = 3 and 7
    // before it meets the wall's near face at 10 - 0.5 = 9.5.
    auto hit = fx.world().raycast(Vec3(0.0F), Vec3(0.0F, 0.0F, 20.0F), &self);
    ASSERT_TRUE(hit.has_value());
    ASSERT_NE(hit->collider, nullptr);
    EXPECT_EQ(hit->collider->object().name(), "Wall");
    EXPECT_NEAR(hit->distance, 9.5F, 0.01F);
    EXPECT_NEAR(hit->normal.z, -1.0F, 1e-4F);
    // With no body to ignore, the same ball is hit like any other solid.
    auto own = fx.world().raycast(Vec3(0.0F, 0.0F, -3.0F), Vec3(0.0F, 0.0F, 3.0F));
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->collider, self.object().find<Collider>());
}

// The world keeps static geometry between steps; every change that moves or
// reshapes it, on the collider or above it, must still reach the rays.
TEST(RigidBody, StaticGeometryFollowsEveryChangeBetweenSteps) {
    PhysicsEngine fx;
    SceneObject& block = fx.object("Block", Vec3(0.0F, 0.0F, 10.0F));
    // The wall is placed in world space at the same point as its parent, so its local position is
    // zero and it goes wherever the block goes.
    SceneObject& wall = fx.object("Wall", Vec3(0.0F, 0.0F, 10.0F), &block);
    SceneObject& shelf = fx.object("Shelf", Vec3(0.0F, 0.0F, 30.0F));
    auto& c = wall.addComponent<Collider>();
    c.setSize(Vec3(4.0F, 4.0F, 1.0F));
    auto distance = [&]() -> float {
        auto hit = fx.world().raycast(Vec3(0.0F), Vec3(0.0F, 0.0F, 40.0F));
        // No real distance is negative, so -1 can stand for a miss and be compared like the other
        // values.
        return hit ? hit->distance : -1.0F;
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
        float distance;  // to the wall's near face; -1 for no hit
    };
    // The changes add up, so their order matters and each distance builds on the rows before it.
    // With the parent at 20 and scaled by 3 along z, a depth of 1 reaches 1.5 forward, giving
    // 18.5. The expected values scale size and radius but not the centre offset: moving the centre
    // by -1 gives 17.5, and a radius of 2 gives 20 - 1 - 6 = 13.
    const std::vector<Change> changes = {
        {"as built", [] {}, 9.5F},
        {"parent moved", [&] { block.transform().setLocalPosition(Vec3(0.0F, 0.0F, 20.0F)); }, 19.5F},
        {"parent scaled", [&] { block.transform().setLocalScale(Vec3(1.0F, 1.0F, 3.0F)); }, 18.5F},
        {"centre moved", [&] { c.setCenter(Vec3(0.0F, 0.0F, -1.0F)); }, 17.5F},
        {"size changed", [&] { c.setSize(Vec3(4.0F, 4.0F, 2.0F)); }, 16.0F},
        {"made a ball",
         [&] {
             c.setShape(ShapeKind::Sphere);
             c.setRadius(2.0F);
         },
         13.0F},
        {"radius changed", [&] { c.setRadius(1.0F); }, 16.0F},
        {"made a trigger", [&] { c.setTrigger(true); }, -1.0F},
        {"solid again", [&] { c.setTrigger(false); }, 16.0F},
        {"wall off", [&] { wall.setActive(false); }, -1.0F},
        {"wall on", [&] { wall.setActive(true); }, 16.0F},
        {"under another parent", [&] { wall.setParent(&shelf, false); }, 28.0F},
        {"moved out of the way", [&] { wall.transform().setLocalPosition(Vec3(10.0F, 0.0F, 0.0F)); }, -1.0F},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        fx.step();
        EXPECT_NEAR(distance(), change.distance, 0.01F);
        fx.step();  // and again from what the world kept
        EXPECT_NEAR(distance(), change.distance, 0.01F);
    }
}

}  // namespace
}  // namespace wh::test
