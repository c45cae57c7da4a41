// The water source: while its control is held it throws small "Water"
// bodies forward in an arc, each gone after its lifetime.

#include <gtest/gtest.h>

#include <vector>

#include "engine/vehicle/VehicleRigs.h"
#include "engine/vehicle/WaterSource.h"
#include "platform/particles.h"

namespace wh::test {
namespace {

// Requiring a body leaves out other objects that merely carry the tag. The pointers are good only
// until the drops' lifetime runs out, so collect them again after stepping further.
std::vector<SceneObject*> drops(PhysicsEngine& fx) {
    std::vector<SceneObject*> out;
    fx.scenes().forEachActive([&](SceneObject& o) {
        if (o.hasTag("Water") && o.find<RigidBody>() != nullptr) out.push_back(&o);
        // Returning true keeps the walk going to the next object.
        return true;
    });
    return out;
}

// The round numbers make the counts easy to foresee: 10 drops a second, each living for one
// second. Tests that need other values overwrite them before the first step.
WaterSource& hose(PhysicsEngine& fx, Vec3 at, SceneObject* parent = nullptr) {
    SceneObject& o = fx.object("Hose", at, parent);
    auto& w = o.addComponent<WaterSource>();
    w.rate = 10.0F;
    w.lifetime = 1.0F;
    return w;
}

TEST(WaterSource, FlowsWhileTheWaterButtonIsHeld) {
    PhysicsEngine fx;
    WaterSource& w = hose(fx, Vec3(0.0F, 1.0F, 0.0F));
    auto& b = fx.object("WaterButton").addComponent<OnScreenButton>();
    b.control = Control::Water;
    fx.step(20);
    EXPECT_TRUE(drops(fx).empty());
    b.setPressed(true);
    // A step is 0.02 s, so 50 of them are one second and must give exactly 10 drops.
    fx.step(50);  // one second at 10 a second
    EXPECT_TRUE(w.flowing());
    EXPECT_EQ(w.emitted(), 10);
    b.setPressed(false);
    fx.step(5);
    EXPECT_FALSE(w.flowing());
    EXPECT_EQ(w.emitted(), 10);
    // The key does the same.
    fx.input().setKey(Control::Water, true);
    fx.step(10);
    EXPECT_GT(w.emitted(), 10);
}

TEST(WaterSource, DropsFlyForwardInAnArcAndRemoveThemselves) {
    PhysicsEngine fx;
    WaterSource& w = hose(fx, Vec3(0.0F, 1.0F, 0.0F));
    w.alwaysOn = true;
    w.rate = 1.0F;  // one drop to follow
    w.elevation = 20.0F;
    // The first drop leaves in the very first step and not after a whole interval, so one step at
    // this rate yields exactly one drop.
    fx.step();
    w.alwaysOn = false;
    auto out = drops(fx);
    ASSERT_EQ(out.size(), 1U);
    SceneObject& d = *out[0];
    EXPECT_EQ(d.tag(), "Water");
    float highest = d.transform().position().y;
    // The drop is held by reference, so the loop has to end within its life: with the first step
    // these are 46 steps, 0.92 s of its one second. The 10 steps after the loop take it to 1.12 s.
    for (int i = 0; i < 45; ++i) {
        fx.step();
        highest = std::max(highest, d.transform().position().y);
    }
    // Up first, then down; always forward.
    EXPECT_GT(highest, 1.8F);
    EXPECT_LT(d.transform().position().y, highest - 0.3F);
    EXPECT_GT(d.transform().position().z, 6.0F);
    EXPECT_NEAR(d.transform().position().x, 0.0F, 0.5F);
    fx.step(10);  // past its lifetime of one second
    EXPECT_TRUE(drops(fx).empty());
}

// Counts what stays in a water target.
struct Target : Component {
    static constexpr const char* kTypeName = "WaterTargetProbe";
    int waterStays = 0;
    int otherStays = 0;
    // Counts calls and not distinct drops: a drop that stays in the target adds to the count again
    // with each call. The conditional picks which of the two counters is raised.
    void triggerStay(Collider& c) override { ++(c.object().hasTag("Water") ? waterStays : otherStays); }
};

TEST(WaterSource, DropsFillAWaterTargetAndPassThroughTheTruck) {
    PhysicsEngine fx;
    ground(fx);
    Rig truck = vehicle(fx, "Truck", VehicleKind::Truck, Vec3(0.0F, 0.5F, 0.0F));
    // The nozzle sits inside the truck's outline seen from above, whose front is at z = 3.5, so
    // the drops start out right over the body that they must not push.
    WaterSource& cannon = hose(fx, Vec3(0.0F, 3.0F, 3.0F), &truck.root);
    cannon.rate = 20.0F;
    cannon.lifetime = 2.0F;
    // The target fills z from 11 to 17 and y from 0 to 3, well clear of the truck, so a stay by
    // something other than water would be a real error.
    SceneObject& fire = fx.wall("Fire", Vec3(0.0F, 1.5F, 14.0F), Vec3(6.0F, 3.0F, 6.0F), true);
    auto& probe = fire.addComponent<Target>();
    fx.step(25);
    fx.input().setKey(Control::Water, true);
    fx.step(150);
    EXPECT_GT(probe.waterStays, 20);
    EXPECT_EQ(probe.otherStays, 0);
    EXPECT_LT(glm::length(truck.body.velocity()), 0.1F);  // the drops did not push the truck
}

TEST(WaterSource, ACannonOnAVehicleNobodyDrivesStaysDry) {
    PhysicsEngine fx;
    ground(fx);
    Rig truck = vehicle(fx, "Truck", VehicleKind::Truck, Vec3(0.0F, 0.5F, 0.0F));
    WaterSource& cannon = hose(fx, Vec3(0.0F, 3.0F, 3.0F), &truck.root);
    truck.controller.setEnabled(false);
    // The water key is held from here to the end, so enabling the truck's controller is the one
    // thing that can start the flow.
    fx.input().setKey(Control::Water, true);
    fx.step(20);
    EXPECT_EQ(cannon.emitted(), 0);
    truck.controller.setEnabled(true);
    fx.step(20);
    EXPECT_GT(cannon.emitted(), 0);
}

TEST(WaterSource, UsesItsDropTemplateAndTagsItWater) {
    PhysicsEngine fx;
    // The template carries another tag on purpose. drops() looks for the water tag, so it finds
    // the object only if the source has tagged it after creating it.
    fx.writeTemplate("Drop", R"({ "name": "Drop", "tag": "Untagged", "components": [
        { "type": "Collider", "shape": "Sphere", "radius": 0.2 },
        { "type": "RigidBody", "mass": 0.1 } ] })");
    WaterSource& w = hose(fx, Vec3(0.0F, 1.0F, 0.0F));
    w.drop = TemplateRef{"Drop"};
    w.alwaysOn = true;
    fx.step();
    auto out = drops(fx);
    ASSERT_EQ(out.size(), 1U);
    EXPECT_EQ(out[0]->name(), "Drop");
    EXPECT_GT(out[0]->find<RigidBody>()->velocity().z, 10.0F);
}

// What the player sees of the water: a Particles component beside the source.
Particles& spray(WaterSource& w) {
    auto& p = w.object().addComponent<Particles>();
    // At rate 0 the component gives off nothing of its own, so the particles seen in the tests are
    // those the water source puts there.
    p.rate = 0.0F;
    p.lifetime = 3.0F;
    p.gravity = 9.81F;
    return p;
}

TEST(WaterSource, SprayStreamsAlongTheArcAndSplashesWhereTheDropsLand) {
    PhysicsEngine fx;
    ground(fx);
    WaterSource& w = hose(fx, Vec3(0.0F, 1.0F, 0.0F));
    Particles& p = spray(w);
    fx.step(10);
    EXPECT_TRUE(p.particles().empty()) << "dry until it flows";
    w.alwaysOn = true;
    fx.step(10);
    ASSERT_FALSE(p.particles().empty());
    for (const Particles::Particle& q : p.particles()) {
        EXPECT_GT(q.velocity.z, 5.0F) << "the stream leaves forward, as the drops do";
        EXPECT_NEAR(q.position.x, 0.0F, 0.5F);
    }
    fx.step(100);  // the drops have come down by now
    int splashing = 0;
    for (const Particles::Particle& q : p.particles()) {
        EXPECT_GT(q.position.y, -0.05F) << "no water below the ground it lands on";
        // Water in the stream that is this far out and this low is on its way down. A particle
        // there that moves up must therefore come from a splash.
        if (q.position.z > 4.0F && q.position.y < 0.6F && q.velocity.y > 0.0F) ++splashing;
    }
    EXPECT_GT(splashing, 0) << "water thrown up where the drops land";
    w.alwaysOn = false;
    // 200 steps are four seconds, longer than the three seconds a particle lives, so even the last
    // one has died.
    fx.step(200);
    EXPECT_TRUE(p.particles().empty()) << "the spray dies with the flow";
}

TEST(WaterSource, TheSprayLeavesTheDropsAsTheyWere) {
    // Each run gets an engine of its own, so the two flights start from the same state and differ
    // only in the spray.
    auto flight = [](bool withSpray) {
        PhysicsEngine fx;
        ground(fx);
        WaterSource& w = hose(fx, Vec3(0.0F, 1.0F, 0.0F));
        w.alwaysOn = true;
        if (withSpray) spray(w);
        fx.step(80);
        std::vector<Vec3> at;
        // Positions are copied out because the objects die with the engine at the end of the
        // lambda.
        for (SceneObject* d : drops(fx)) at.push_back(d->transform().position());
        return at;
    };
    const std::vector<Vec3> plain = flight(false);
    ASSERT_FALSE(plain.empty());
    // Compared exactly: a spray that pushed a drop, or changed when or how one is thrown, would
    // show in the positions or in their number.
    EXPECT_EQ(flight(true), plain);
}

}  // namespace
}  // namespace wh::test
