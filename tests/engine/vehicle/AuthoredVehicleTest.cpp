// The physics and vehicle components as the content files author them:
// every field loads strictly, and a loaded scene drives.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/vehicle/Autopilot.h"
#include "engine/vehicle/VehicleRigs.h"
#include "engine/vehicle/WaterSource.h"
#include "platform/tween.h"

namespace wh::test {
namespace {

// Checks that vehicle, physics and input components take their settings from scene JSON, and that
// a scene built that way can run. Two tests write this one street scene into a fresh PhysicsEngine
// and load it through the scene tree: the first reads back component fields, the second steps the
// simulation until the autopilot has driven and sprayed. The last test wraps single faulty
// components in a tiny scene and expects the load to fail with a precise message. Objects are
// looked up by name or slash path, so renaming anything in the JSON means changing the lookups and
// the autopilot's own references too.
constexpr const char* kStreet = R"({ "objects": [
  { "name": "Ground", "position": [0, -0.5, 0],
    "components": [ { "type": "Collider", "size": [200, 1, 200] } ] },
  { "name": "FireTruck", "tag": "Player", "position": [0, 0.5, -40],
    "components": [
      { "type": "RigidBody", "mass": 6000, "linearDrag": 0.0 },
      { "type": "VehicleController", "kind": "Truck", "topSpeed": 20, "acceleration": 5, "handling": 0.8 } ],
    "children": [
      { "name": "Body", "tag": "Player",
        "components": [ { "type": "Collider", "shape": "Box", "center": [0, 1.2, 0], "size": [2.5, 2.4, 7] } ] },
      { "name": "Cannon", "position": [0, 3, 3],
        "components": [ { "type": "WaterSource", "control": "water", "speed": 15, "elevation": 12,
                          "rate": 25, "lifetime": 1.5, "dropRadius": 0.2 } ] } ] },
  { "name": "Fire", "position": [0, 1.5, 30],
    "components": [ { "type": "Collider", "shape": "Sphere", "radius": 3, "isTrigger": true } ] },
  { "name": "Corner", "position": [0, 0, 0] },
  { "name": "CarCamera",
    "components": [ { "type": "VehicleCamera", "thirdPersonOffset": [0, 4, -9] } ] },
  { "name": "CarCanvas", "children": [
      { "name": "Water", "components": [ { "type": "OnScreenButton", "control": "water" } ] },
      { "name": "Text", "components": [ { "type": "Tween", "duration": 0.5, "punch": 0.2 } ] } ] },
  { "name": "Demo",
    "components": [ { "type": "Autopilot", "target": "/Fire", "speed": 9, "waypoints": ["/Corner"],
                      "arriveDistance": 12, "waterDistance": 16, "cruiseHeight": 20, "landAtTarget": false } ] }
] })";

TEST(AuthoredVehicles, EveryFieldLoadsFromTheSceneFile) {
    PhysicsEngine fx;
    fx.writeScene("Street", kStreet);
    // ASSERT rather than EXPECT, because everything below dereferences objects that exist only
    // after a successful load.
    ASSERT_TRUE(fx.engine().tree().loadNow("Street"));
    SceneObject* truck = fx.scenes().find("FireTruck");
    ASSERT_NE(truck, nullptr);
    auto* vc = truck->find<VehicleController>();
    ASSERT_NE(vc, nullptr);
    EXPECT_EQ(vc->kind, VehicleKind::Truck);
    EXPECT_FLOAT_EQ(vc->handling, 0.8F);
    EXPECT_FLOAT_EQ(truck->find<RigidBody>()->mass, 6000.0F);
    auto* water = fx.scenes().findByPath("/FireTruck/Cannon")->find<WaterSource>();
    ASSERT_NE(water, nullptr);
    EXPECT_FLOAT_EQ(water->elevation, 12.0F);
    auto* fire = fx.scenes().find("Fire")->find<Collider>();
    EXPECT_EQ(fire->shape(), ShapeKind::Sphere);
    EXPECT_TRUE(fire->isTrigger());
    EXPECT_EQ(fx.scenes().find("CarCamera")->find<VehicleCamera>()->thirdPersonOffset, Vec3(0.0F, 4.0F, -9.0F));
    EXPECT_EQ(fx.scenes().findByPath("/CarCanvas/Water")->find<OnScreenButton>()->control, Control::Water);
    EXPECT_FLOAT_EQ(fx.scenes().findByPath("/CarCanvas/Text")->find<Tween>()->duration, 0.5F);
    auto* ap = fx.scenes().find("Demo")->find<Autopilot>();
    ASSERT_NE(ap, nullptr);
    // The JSON holds the path "/Fire"; comparing pointers proves it was resolved to the live
    // object in this scene, not merely stored as text.
    EXPECT_EQ(ap->target.get(), fx.scenes().find("Fire"));
    ASSERT_EQ(ap->waypoints.size(), 1U);
    EXPECT_EQ(ap->waypoints[0].get(), fx.scenes().find("Corner"));
}

// Truck, corner and fire all lie on x = 0, at z = -40, 0 and 30, so the route is a straight line:
// 40 units to the waypoint, then 30 more towards the target.
TEST(AuthoredVehicles, TheLoadedSceneDrivesToTheFireAndSpraysIt) {
    PhysicsEngine fx;
    fx.writeScene("Street", kStreet);
    ASSERT_TRUE(fx.engine().tree().loadNow("Street"));
    auto* ap = fx.scenes().find("Demo")->find<Autopilot>();
    auto* water = fx.scenes().findByPath("/FireTruck/Cannon")->find<WaterSource>();
    // Both halves are needed: holdingWater() is the autopilot's side, while emitted() shows that
    // the cannon, a separate component, really responded. The 40.0 bounds the run, and a result
    // above zero is required.
    EXPECT_GT(fx.runUntil(40.0, [&] { return ap->holdingWater() && water->emitted() > 10; }), 0.0);
    // The list has one entry, at index 0, so an index of 1 means the corner was passed and no
    // waypoints remain.
    EXPECT_EQ(ap->nextWaypoint(), 1U);
}

TEST(AuthoredVehicles, BadValuesAreRefusedWithTheFieldNamed) {
    // component is pasted into the scene as raw JSON; expect is the "Component.field" part of the
    // message, without the object path.
    struct Bad {
        const char* component;
        const char* expect;
    };
    const Bad cases[] = {
        {R"({ "type": "Collider", "shape": "Cylinder" })", "Collider.shape"},
        {R"({ "type": "VehicleController", "kind": "Boat" })", "VehicleController.kind"},
        {R"({ "type": "RigidBody", "mass": "heavy" })", "RigidBody.mass"},
        {R"({ "type": "Autopilot", "waypoints": "/Corner" })", "Autopilot.waypoints"},
        {R"({ "type": "WaterSource", "drop": 3 })", "WaterSource.drop"},
        {R"({ "type": "OnScreenButton", "control": "jump" })", "OnScreenButton.control"},
        {R"({ "type": "OnScreenButton", "control": "Gas" })", "OnScreenButton.control"},  // names are lower case
        {R"({ "type": "WaterSource", "control": "hose" })", "WaterSource.control"},
    };
    for (const Bad& b : cases) {
        // A new engine for each case keeps one refused scene from influencing the next.
        PhysicsEngine fx;
        fx.writeScene("Broken",
                      std::string(R"({ "objects": [ { "name": "Thing", "components": [ )") + b.component + " ] } ] }");
        std::string errors;
        // The listener captures the local errors string by reference, so it must be replaced
        // before this iteration ends. The checks in between are EXPECTs, which carry on after a
        // failure and so still reach the reset.
        setLogListener([&](bool isError, std::string_view line) {
            if (isError) errors += std::string(line) + "\n";
        });
        EXPECT_FALSE(fx.engine().tree().loadNow("Broken")) << b.component;
        setLogListener({});
        // A refused scene must not leave a partly built object behind.
        EXPECT_EQ(fx.scenes().find("Thing"), nullptr);
        // The message must name both object and field, for instance "/Thing: Collider.shape" in
        // the first case.
        EXPECT_NE(errors.find(std::string("/Thing: ") + b.expect), std::string::npos) << errors;
    }
}

}  // namespace
}  // namespace wh::test
