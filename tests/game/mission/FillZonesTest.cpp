// Fill zones: parking, landing and water targets. Trigger stays are called
// directly, once per physics step for every staying collider, so fill times
// are exact step counts.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "game/mission/GameplayRig.h"
#include "game/mission/Qor_GameHandler.h"
#include "game/mission/modes/FlyingModeLevelHandler.h"
#include "game/mission/zones/Check_Condition.h"
#include "game/mission/zones/DaagetoThePlayer.h"
#include "game/mission/zones/Enable.h"
#include "game/mission/zones/Player_Hit.h"
#include "support/LogLines.h"

namespace wh::test {
namespace {

// Measures how long each kind of zone takes to fill, which bodies count, and what happens once the
// bar is full. Most tests build a zone on an engine without physics and call its stay handler in a
// loop, so each call stands for one collider during one step of kStep seconds. A fill rate
// therefore turns into an exact number of calls, while delayed steps need frames to be run as
// well. Two groups use the real physics instead, to check that entry, stay and leave reach the
// parking zone as the direct calls assume. Tests switch objects to the opposite of the expected
// result beforehand, so that every switch shows.
constexpr float kStep = 0.02F;

// One physics step: a stay for every collider inside.
template <class Zone>
void stayStep(Zone& zone, std::initializer_list<Collider*> inside) {
    for (Collider* c : inside) zone.triggerStay(*c);
}

// ---- the four zones that fill from physics step time --------------------

// One zone of each kind, wired, with a way to tell that its full-bar step ran.
struct ZoneRig {
    // Both functions refer to objects that live in the engine they were made from, so a rig must
    // not be used after that engine is gone.
    std::function<void(Collider&)> stay;
    std::function<bool()> full;  // the full-bar step has run
    // Lets a test read the fill directly, to show that nothing at all was added.
    Image* bar = nullptr;
};

// Only the bar and the cover are wired; the cover going on is the first visible sign of a full
// bar. The bar is emptied by hand here because the zone goes on from whatever fill it finds.
ZoneRig makeParking(TestEngine& t) {
    auto& z = t.object("Parking").addComponent<Player_Hit>();
    auto* bar = &t.object("ParkingBar").addComponent<Image>();
    bar->setFillAmount(0.0F);
    auto* cover = &t.object("Black");
    cover->setActive(false);
    z.Fill_Image = bar->handle<Image>();
    z.Black_Screen = cover->handle();
    // z is itself a reference, so capturing it by reference binds to the component and stays valid
    // after this function returns. The cover is a local pointer and has to be captured by value.
    return {[&z](Collider& c) { z.triggerStay(c); }, [cover] { return cover->ownActive(); }, bar};
}

// Partial_2 starts off and is switched on by the full bar, which makes it the signal here. This
// kind does not empty its bar on activation, so the fill is set to 0 by hand.
ZoneRig makeSwap(TestEngine& t) {
    auto& z = t.object("Swap").addComponent<Check_Condition>();
    auto* bar = &t.object("SwapBar").addComponent<Image>();
    bar->setFillAmount(0.0F);
    auto* second = &t.object("Partial2");
    second->setActive(false);
    z.Health = bar->handle<Image>();
    z.Paritcal_Scale = t.object("SwapEffect").handle();
    z.Partial_2 = second->handle();
    return {[&z](Collider& c) { z.triggerStay(c); }, [second] { return second->ownActive(); }, bar};
}

ZoneRig makeHandBack(TestEngine& t) {
    auto& zone = t.object("HandBack");
    // The zone is off while it is being wired, so that its activation, which empties the bar,
    // comes after Health is set.
    zone.setActive(false);
    auto& z = zone.addComponent<Enable>();
    auto* bar = &t.object("HandBackBar").addComponent<Image>();
    auto* car = &t.object("Car");
    car->setActive(false);
    z.Health = bar->handle<Image>();
    z.Paritcal_Scale = t.object("HandBackEffect").handle();
    z.Car = car->handle();
    zone.setActive(true);  // the bar starts empty each time the target is activated
    return {[&z](Collider& c) { z.triggerStay(c); }, [car] { return car->ownActive(); }, bar};
}

// The zone switches on the vehicles in its Player list, so one listed vehicle that starts off is
// enough to signal the full bar.
ZoneRig makeAnyBody(TestEngine& t) {
    auto& zone = t.object("AnyBody");
    zone.setActive(false);
    auto& z = zone.addComponent<DaagetoThePlayer>();
    auto* bar = &t.object("AnyBodyBar").addComponent<Image>();
    auto* vehicle = &t.object("Vehicle0");
    vehicle->setActive(false);
    z.Health = bar->handle<Image>();
    z.Paritcal_Scale = t.object("AnyBodyEffect").handle();
    z.Player = {vehicle->handle()};
    // Activation comes last here too: it empties the bar, and for that Health has to be wired
    // already.
    zone.setActive(true);
    return {[&z](Collider& c) { z.triggerStay(c); }, [vehicle] { return vehicle->ownActive(); }, bar};
}

// The expected time is for the given number of colliders together. Each staying collider adds its
// own share in every step, so two halve the time.
struct FillCase {
    const char* zone;
    ZoneRig (*make)(TestEngine&);
    const char* tag;
    int colliders;
    double seconds;  // physics time until the full-bar step
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.zone << " " << c.tag << " x" << c.colliders; }

class FillTimes : public ::testing::TestWithParam<FillCase> {};

// At 0.3 per second one stay adds 0.3 * 0.02 = 0.006, so one collider needs 167 steps or 3.34 s,
// and two need 84 steps or 1.68 s. The tolerance of just over one step takes up this rounding to
// whole steps.
TEST_P(FillTimes, BarFillsFromEveryStayingColliderInPhysicsTime) {
    const FillCase& c = GetParam();
    TestEngine t(noPhysics());
    ZoneRig zone = c.make(t);
    auto& vehicle = t.object("Body");
    vehicle.addComponent<RigidBody>();
    // Both parts hang below the same rigid body, so the faster fill with two comes from counting
    // colliders and not bodies. Both exist in every case, but only the first c.colliders of them
    // stay.
    Collider* parts[2] = {&bodyPart(t, "Front", c.tag, &vehicle), &bodyPart(t, "Back", c.tag, &vehicle)};
    int steps = 0;
    // The limit of 1000 steps ends the loop when a zone never fills; the time check below then
    // fails instead of the test hanging.
    while (!zone.full() && steps < 1000) {
        for (int i = 0; i < c.colliders; ++i) zone.stay(*parts[i]);
        ++steps;
    }
    EXPECT_NEAR(static_cast<float>(steps) * kStep, c.seconds, 0.021) << c.zone << " filled after " << steps << " steps";
}

// Parking fills at 0.3 per second and the others at 0.2, hence 5 s for one collider. The last zone
// is run with an untagged body as well, since it counts colliders whatever their tag.
INSTANTIATE_TEST_SUITE_P(Zones, FillTimes,
                         ::testing::Values(FillCase{"parking", makeParking, "Player", 1, 1.0 / 0.3},
                                           FillCase{"parking", makeParking, "Player", 2, 0.5 / 0.3},
                                           FillCase{"swap", makeSwap, "Water", 1, 5.0},
                                           FillCase{"swap", makeSwap, "Water", 2, 2.5},
                                           FillCase{"handback", makeHandBack, "Water", 1, 5.0},
                                           FillCase{"handback", makeHandBack, "Water", 2, 2.5},
                                           FillCase{"anybody", makeAnyBody, "Untagged", 1, 5.0},
                                           FillCase{"anybody", makeAnyBody, "Player", 2, 2.5}),
                         [](const auto& c) { return std::string(c.param.zone) + std::to_string(c.param.colliders); });

struct PassCase {
    const char* zone;
    ZoneRig (*make)(TestEngine&);
    const char* tag;
};

void PrintTo(const PassCase& c, std::ostream* os) { *os << c.zone << " " << c.tag; }

class OtherTags : public ::testing::TestWithParam<PassCase> {};

// 400 steps are 8 s, well past the slowest fill time of 5 s, so even a body that counted would
// have been through the full-bar step by now.
TEST_P(OtherTags, BodyWithAnotherTagFillsNothing) {
    const PassCase& c = GetParam();
    TestEngine t(noPhysics());
    ZoneRig zone = c.make(t);
    Collider& body = bodyPart(t, "Other", c.tag);
    auto& rb = body.object().addComponent<RigidBody>();
    for (int i = 0; i < 400; ++i) zone.stay(body);
    EXPECT_EQ(zone.bar->fillAmount(), 0.0F);
    EXPECT_FALSE(zone.full());
    EXPECT_EQ(rb.linearDrag, 0.0F) << "only a counting body is slowed down";
}

// The zone that accepts any body has no tag to refuse and so is not listed. The first field only
// names the test, which is why the two parking cases need different texts.
INSTANTIATE_TEST_SUITE_P(Zones, OtherTags,
                         ::testing::Values(PassCase{"parkingWater", makeParking, "Water"},
                                           PassCase{"parkingUntagged", makeParking, "Untagged"},
                                           PassCase{"swapPlayer", makeSwap, "Player"},
                                           PassCase{"handbackPlayer", makeHandBack, "Player"}),
                         [](const auto& c) { return std::string(c.param.zone); });

// ---- parking -------------------------------------------------------------

// A parking zone with every field set, and a vehicle whose body and
// controller sit on the root above its tagged collider.
class ParkingTest : public ::testing::Test {
protected:
    ParkingTest() : t(noPhysics()) {
        zone = &t.object("Parking").addComponent<Player_Hit>();
        bar = &t.object("Bar").addComponent<Image>();
        bar->setFillAmount(0.0F);
        zone->Fill_Image = bar->handle<Image>();
        // Creates an object, sets its starting state and stores its handle in the zone's field,
        // all in one call. The starting state is the reverse of what the handover leaves behind,
        // except for the cover, which goes on and off again.
        auto obj = [&](const char* name, bool active, Handle<SceneObject>& field) {
            SceneObject* o = &t.object(name);
            o->setActive(active);
            field = o->handle();
            return o;
        };
        black = obj("Black", false, zone->Black_Screen);
        firstPersonData = obj("FirstPersonData", false, zone->First_Person_Data);
        carData = obj("CarData", true, zone->Car_Data);
        carCamera = obj("CarCamera", true, zone->Car_Camera);
        parkingPoint = obj("ParkingPoint", true, zone->Parking_Point);
        indicators = obj("Indicators", true, zone->Indicators);
        onFoot = obj("OnFoot", true, zone->first_person);
        spawn = obj("Spawn", true, zone->spawn_point);
        partical = obj("Partical", false, zone->Partical);
        box = obj("Box", false, zone->Box);
        // The spawn point is away from the origin and turned, so a character that was not moved or
        // not rotated cannot match it by chance.
        spawn->transform().setPosition(Vec3(7.0F, 0.5F, -3.0F));
        spawn->transform().setRotation(eulerDegrees(Vec3(0.0F, 135.0F, 0.0F)));

        car = &t.object("Car");
        car->addComponent<VehicleController>();
        body = &car->addComponent<RigidBody>();
        // The tagged collider sits two levels below the car, with an untagged part in between. The
        // zone therefore has to search upwards past the direct parent to reach the body and the
        // controller.
        wheel = &bodyPart(t, "Chassis", "Player", &bodyPart(t, "Frame", "Untagged", car).object());
    }

    // Stays until the bar fills; the number of steps taken.
    int fill() {
        // The cover is the stop signal, and it goes off again two seconds later. Call this before
        // running any time, or the loop would start another fill.
        int steps = 0;
        while (!black->ownActive() && steps < 1000) {
            zone->triggerStay(*wheel);
            ++steps;
        }
        return steps;
    }

    TestEngine t;
    Player_Hit* zone = nullptr;
    Image* bar = nullptr;
    SceneObject *black, *firstPersonData, *carData, *carCamera, *parkingPoint, *indicators, *onFoot, *spawn, *partical,
        *box;
    SceneObject* car = nullptr;
    RigidBody* body = nullptr;
    Collider* wheel = nullptr;
};

TEST_F(ParkingTest, DragOfTheNearestBodyIsSetAndKeptAfterLeaving) {
    // Ten steps of 0.006 fill the bar to 0.06, far from full, so nothing of the handover gets
    // mixed into this test.
    for (int i = 0; i < 10; ++i) zone->triggerStay(*wheel);
    zone->triggerLeave(*wheel);
    EXPECT_EQ(body->linearDrag, Player_Hit::kParkingDrag);
    EXPECT_NEAR(bar->fillAmount(), 10 * 0.3F * kStep, 1e-5);
    // A second of frames without stays would show any draining or delayed restoring of the drag.
    t.runFor(1.0);
    EXPECT_EQ(body->linearDrag, Player_Hit::kParkingDrag) << "the drag is never restored";
    EXPECT_NEAR(bar->fillAmount(), 10 * 0.3F * kStep, 1e-5) << "the bar does not drain";
    EXPECT_TRUE(car->ownActive());
    // Coming back continues from the kept fill: 1 / (0.3 * 0.02) rounds up to 167 steps in all.
    EXPECT_EQ(10 + fill(), 167);
}

// The handover has two stages. The step that fills the bar covers the screen, switches the car off
// and moves the character; the remaining switches wait until the cover comes off. Both stages are
// checked, since swapping cameras and controls early would be visible to the player.
TEST_F(ParkingTest, FullBarHandsOverBehindATwoSecondCover) {
    fill();
    // The bar is emptied in the same step, unlike the water targets, whose bars stay full.
    EXPECT_EQ(bar->fillAmount(), 0.0F);
    EXPECT_TRUE(black->ownActive());
    EXPECT_FALSE(car->ownActive()) << "the object of the nearest vehicle controller is switched off";
    // The character takes the spawn point's pose while the screen is still covered, so the jump is
    // not seen.
    EXPECT_EQ(onFoot->transform().position(), spawn->transform().position());
    const Quat q = onFoot->transform().rotation();
    // The sign of a quaternion does not change the rotation, so only the size of the dot product
    // matters.
    EXPECT_NEAR(std::fabs(glm::dot(q, spawn->transform().rotation())), 1.0F, 1e-5);
    EXPECT_TRUE(carData->ownActive()) << "nothing else before Wait";
    EXPECT_FALSE(firstPersonData->ownActive());

    // 39 frames of 0.05 s stop just short of the two seconds, and the two frames after that pass
    // them.
    t.runFor(1.95, 0.05F);
    EXPECT_TRUE(black->ownActive()) << "still covered just before 2 seconds";
    EXPECT_TRUE(carData->ownActive());
    t.runFor(0.1, 0.05F);
    EXPECT_FALSE(black->ownActive());
    EXPECT_FALSE(carData->ownActive());
    EXPECT_TRUE(firstPersonData->ownActive());
    EXPECT_FALSE(parkingPoint->ownActive());
    EXPECT_FALSE(carCamera->ownActive());
    EXPECT_FALSE(indicators->ownActive());
    EXPECT_TRUE(partical->ownActive());
    EXPECT_TRUE(box->ownActive());
}

// The body and the controller are optional for the fill itself: without them the drag and the
// switching off of the car are skipped, but the bar, the cover and the delayed stage still run.
TEST_F(ParkingTest, BodyWithoutRigidBodyOrControllerStillFillsAndIsReportedOnce) {
    LogLines log;
    Collider& loose = bodyPart(t, "Loose", "Player");
    int steps = 0;
    while (!black->ownActive() && steps < 1000) {
        zone->triggerStay(loose);
        ++steps;
    }
    EXPECT_TRUE(black->ownActive());
    int errors = 0;
    // Only error lines are counted, so ordinary log output does not disturb the result. The
    // missing body matters at every stay and is still reported once.
    for (const auto& l : log.lines()) errors += l.error ? 1 : 0;
    EXPECT_EQ(errors, 2) << "one line for the missing body, one for the missing controller";
    // The delayed stage has to arrive even after the errors, or the player would be left behind
    // the cover.
    t.runFor(2.5);
    EXPECT_TRUE(firstPersonData->ownActive());
}

// Through the engine's physics: a trigger box and a vehicle body with one
// tagged collider, stepped one physics step per frame.
class ParkingPhysicsTest : public ::testing::Test {
protected:
    ParkingPhysicsTest() {
        SceneObject& zoneObject = t.object("ParkingZone");
        auto& volume = zoneObject.addComponent<Collider>();
        // The zone is 2 m deep along z, from -1 to 1, so the one-metre vehicle lies wholly inside
        // at the origin and can cross it along z in a few steps.
        volume.setSize(Vec3(6.0F, 4.0F, 2.0F));
        volume.setTrigger(true);
        zone = &zoneObject.addComponent<Player_Hit>();
        bar = &t.object("Bar").addComponent<Image>();
        bar->setFillAmount(0.0F);
        zone->Fill_Image = bar->handle<Image>();
        black = &t.object("Black");
        black->setActive(false);
        zone->Black_Screen = black->handle();
        car = &t.object("Car");
        body = &car->addComponent<RigidBody>();
        // There is no ground in this scene, so with gravity the vehicle would drop out of the
        // zone.
        body->useGravity = false;
        bodyPart(t, "Chassis", "Player", car).setSize(Vec3(1.0F));
    }

    TestEngine t;
    Player_Hit* zone = nullptr;
    Image* bar = nullptr;
    SceneObject* black = nullptr;
    SceneObject* car = nullptr;
    RigidBody* body = nullptr;
};

TEST_F(ParkingPhysicsTest, StandingVehicleFillsTheBarInAboutThreeAndAThirdSeconds) {
    int frames = 0;
    while (!black->ownActive() && frames < 400) {
        t.frame(kStep);
        ++frames;
    }
    // The first step reports the entry; the stays follow from the next one.
    EXPECT_NEAR(static_cast<float>(frames) * kStep, 1.0 / 0.3 + kStep, 0.021);
    EXPECT_EQ(body->linearDrag, Player_Hit::kParkingDrag);
}

// At 30 m/s the vehicle moves 0.6 m in a step, so it is inside only briefly, but a single counted
// stay is enough to set the drag for good.
TEST_F(ParkingPhysicsTest, VehicleDrivingThroughKeepsDragFiveAfterLeaving) {
    car->transform().setPosition(Vec3(0.0F, 0.0F, -3.0F));
    body->setVelocity(Vec3(0.0F, 0.0F, 30.0F));
    t.runFor(0.6, kStep);
    // Without this check the later ones could pass with the vehicle still in the zone.
    EXPECT_GT(car->transform().position().z, 4.0F) << "the vehicle has left the zone";
    EXPECT_EQ(body->linearDrag, Player_Hit::kParkingDrag);
    const float kept = bar->fillAmount();
    EXPECT_GT(kept, 0.0F);
    // A tenth of the bar is fewer than 17 stays, which confirms a short crossing and not a stop
    // inside.
    EXPECT_LT(kept, 0.1F);
    t.runFor(1.0, kStep);
    EXPECT_EQ(body->linearDrag, Player_Hit::kParkingDrag);
    EXPECT_EQ(bar->fillAmount(), kept) << "the bar does not drain";
    EXPECT_FALSE(black->ownActive());
}

// A bay of the game's size (3.6 by 7 m, as its markings) and a car's
// footprint (1.8 by 4.2 m) standing at an offset from the bay's middle: the
// bar fills only while the footprint is inside the markings, with a small
// margin; a car half outside gets neither fill nor drag.
TEST(ParkingBayTest, OnlyACarInsideTheMarkingsFillsTheBar) {
    // The offset moves the car from the bay's middle along x, its width, or z, its length. The yaw
    // turns the car about its own middle.
    struct Case {
        Vec3 offset;
        float yawDegrees;
        bool fills;
    };
    // The bay reaches 1.8 m to each side and 3.5 m to each end; the car reaches 0.9 m and 2.1 m.
    // At z = 1.8 the nose is at 3.9, 0.4 m over, and counts; at z = -2.2 the tail is 0.8 m over
    // and does not. Sideways, x = 1.3 is again 0.4 m over and counts. Turned by 25 degrees the car
    // reaches 1.70 m sideways and fits, while 30 degrees at x = 1 reaches 2.83 m and is out.
    const Case cases[] = {
        {Vec3(0.0F), 0.0F, true},
        {Vec3(0.0F, 0.0F, 1.8F), 0.0F, true},   // the nose just over the line: within the margin
        {Vec3(0.0F, 0.0F, 3.5F), 0.0F, false},  // half outside
        {Vec3(0.0F, 0.0F, -2.2F), 0.0F, false},
        {Vec3(1.3F, 0.0F, 0.0F), 0.0F, true},
        {Vec3(1.8F, 0.0F, 0.0F), 0.0F, false},  // astride the side line
        {Vec3(0.0F), 25.0F, true},              // at an angle, as a car turns in
        {Vec3(1.0F, 0.0F, 0.0F), 30.0F, false},
    };
    for (const Case& c : cases) {
        // Each case gets a new engine, since fill and drag both outlast a stay and would carry
        // over into the next case.
        TestEngine t;
        SceneObject& zoneObject = t.object("ParkingBay");
        auto& volume = zoneObject.addComponent<Collider>();
        volume.setSize(Vec3(3.6F, 3.5F, 7.0F));
        // The centre lies at half the height, so the volume stands on the ground from 0 to 3.5 m.
        volume.setCenter(Vec3(0.0F, 1.75F, 0.0F));
        volume.setTrigger(true);
        auto& zone = zoneObject.addComponent<Player_Hit>();
        auto& bar = t.object("Bar").addComponent<Image>();
        bar.setFillAmount(0.0F);
        zone.Fill_Image = bar.handle<Image>();
        SceneObject& black = t.object("Black");
        black.setActive(false);
        zone.Black_Screen = black.handle();
        SceneObject& car = t.object("Car");
        car.transform().setPosition(c.offset + Vec3(0.0F, 0.3F, 0.0F));
        car.transform().setRotation(eulerDegrees(Vec3(0.0F, c.yawDegrees, 0.0F)));
        auto& body = car.addComponent<RigidBody>();
        body.useGravity = false;
        Collider& shell = bodyPart(t, "Shell", "Player", &car);
        shell.setSize(Vec3(1.8F, 1.2F, 4.2F));
        // With the car raised by 0.3 m the shell spans 0.3 to 1.5 m in height, inside the volume,
        // so only the position on the ground decides.
        shell.setCenter(Vec3(0.0F, 0.6F, 0.0F));
        t.runFor(1.0, kStep);
        if (c.fills) {
            // One second is 50 steps, of which the first reports the entry. The 49 stays give 0.3
            // * 0.98 = 0.294.
            EXPECT_NEAR(bar.fillAmount(), 0.3F * (1.0F - kStep), 0.02F) << "at " << c.offset.x << ", " << c.offset.z;
            EXPECT_EQ(body.linearDrag, Player_Hit::kParkingDrag);
        } else {
            // Exactly zero is expected: a car outside the markings overlaps the volume in these
            // cases but must not fill the bar even slowly.
            EXPECT_EQ(bar.fillAmount(), 0.0F) << "at " << c.offset.x << ", " << c.offset.z << ", " << c.yawDegrees;
            EXPECT_EQ(body.linearDrag, 0.0F);
        }
    }
}

// ---- landing ---------------------------------------------------------------

class LandingTest : public ::testing::Test {
protected:
    // The character and the cube start off while the controls, the cameras and the zone start on,
    // which is the reverse of what landing leaves.
    LandingTest() : t(noPhysics()) {
        zoneObject = &t.object("Landing");
        zone = &zoneObject->addComponent<FlyingModeLevelHandler>();
        bar = &t.object("Bar").addComponent<Image>();
        bar->setFillAmount(0.0F);
        zone->ParkingPoint = bar->handle<Image>();
        firstPersonPos = &t.object("FirstPersonPos");
        spawn = &t.object("Spawn");
        character = &t.object("Character");
        character->setActive(false);
        controls = &t.object("FlyingControls");
        cube = &t.object("Cube");
        cube->setActive(false);
        zone->FirstPersonPos = firstPersonPos->handle();
        zone->SpaewnPoint = spawn->handle();
        zone->FirstPersonController = character->handle();
        zone->GameController = controls->handle();
        zone->Cube = cube->handle();
        for (const char* name : {"CamA", "CamB"}) {
            cameras.push_back(&t.object(name));
            // The zone gets a list of cameras, and all of them have to go off at the handover; the
            // test keeps the same objects for that check.
            zone->Cameras.push_back(cameras.back()->handle());
        }
        plane = &bodyPart(t, "Plane", "Player");
        // A steady frame of one physics step, so the smoothed frame time is 0.02 s.
        t.frames(3, kStep);
    }

    TestEngine t;
    SceneObject* zoneObject = nullptr;
    FlyingModeLevelHandler* zone = nullptr;
    Image* bar = nullptr;
    SceneObject *firstPersonPos, *spawn, *character, *controls, *cube;
    std::vector<SceneObject*> cameras;
    Collider* plane = nullptr;
};

// The spawn point moves and turns before every step, so a pose copied only once would fail at the
// second step. Position and rotation go to different objects: FirstPersonPos is moved, while the
// FirstPersonController object is turned, even though it is switched off.
TEST_F(LandingTest, NonCountingBodyMovesTheCharacterToTheSpawnPointEveryStep) {
    Collider& drop = bodyPart(t, "Drop", "Water");
    for (int i = 0; i < 3; ++i) {
        spawn->transform().setPosition(Vec3(1.0F + static_cast<float>(i), 2.0F, 3.0F));
        spawn->transform().setRotation(eulerDegrees(Vec3(0.0F, 40.0F * static_cast<float>(i), 0.0F)));
        zone->triggerStay(drop);
        EXPECT_EQ(firstPersonPos->transform().position(), spawn->transform().position()) << "step " << i;
        EXPECT_NEAR(std::fabs(glm::dot(character->transform().rotation(), spawn->transform().rotation())), 1.0F, 1e-5);
    }
    EXPECT_EQ(bar->fillAmount(), 0.0F);
}

TEST_F(LandingTest, BarFillsFromSmoothedFrameTimeThenHandsOver) {
    // This zone fills from the smoothed frame time and not from the physics step. The two have to
    // be equal here, or the step count below would mean nothing.
    ASSERT_NEAR(t.runtime().time().smoothFrameSeconds(), kStep, 1e-6);
    zone->triggerStay(*plane);
    // A single stay is checked first: 0.2 * 0.02 = 0.004 of the bar, which makes 250 steps to fill
    // it.
    EXPECT_NEAR(bar->fillAmount(), 0.2F * kStep, 1e-6);
    int steps = 1;
    // The zone switches itself off as part of the handover, so its own activity tells when the bar
    // was full.
    while (zoneObject->ownActive() && steps < 1000) {
        zone->triggerStay(*plane);
        ++steps;
    }
    EXPECT_NEAR(static_cast<float>(steps) * kStep, 5.0, 0.021);
    EXPECT_EQ(bar->fillAmount(), 0.0F);
    EXPECT_TRUE(cube->ownActive());
    // Here the object of the staying collider goes off, not that of a vehicle controller above it
    // as in parking.
    EXPECT_FALSE(plane->object().ownActive());
    EXPECT_TRUE(character->ownActive());
    EXPECT_FALSE(controls->ownActive());
    EXPECT_FALSE(zoneObject->ownActive());
    for (SceneObject* c : cameras) EXPECT_FALSE(c->ownActive()) << c->name();
}

// ---- water targets -----------------------------------------------------------

// The two targets that hand back to the vehicle and complete the mission.
struct CompletingTarget {
    const char* name;
    // The tag put on the body that fills the target. One of the two targets accepts any tag and is
    // run with a different one to show it.
    const char* tag;
    // Builds the target on zone; returns the objects that its full bar switches on and off.
    void (*wire)(TestEngine&, SceneObject& zone, Image& bar, SceneObject& effect, std::vector<SceneObject*>& on,
                 SceneObject*& off);
};

void PrintTo(const CompletingTarget& c, std::ostream* os) { *os << c.name; }

void wireEnable(TestEngine& t, SceneObject& zone, Image& bar, SceneObject& effect, std::vector<SceneObject*>& on,
                SceneObject*& off) {
    auto& e = zone.addComponent<Enable>();
    e.Health = bar.handle<Image>();
    e.Paritcal_Scale = effect.handle();
    // Walks over the addresses of the fields, so each new object is stored straight into the
    // component. All of them start off, so each one has to be switched on by the full bar.
    for (Handle<SceneObject>* field : {&e.Car_camera, &e.Car, &e.Car_canvas}) {
        on.push_back(&t.object("On" + std::to_string(on.size())));
        on.back()->setActive(false);
        *field = on.back()->handle();
    }
    // Stays on until the bar is full, which lets the test use it as its stop signal.
    off = &t.object("OnFootData");
    e.First_person_Data = off->handle();
}

void wireAnyBody(TestEngine& t, SceneObject& zone, Image& bar, SceneObject& effect, std::vector<SceneObject*>& on,
                 SceneObject*& off) {
    auto& d = zone.addComponent<DaagetoThePlayer>();
    d.Health = bar.handle<Image>();
    d.Paritcal_Scale = effect.handle();
    // Three vehicles are listed, because the full bar has to switch on every entry and not only
    // the first.
    for (int i = 0; i < 3; ++i) {
        on.push_back(&t.object("Vehicle" + std::to_string(i)));
        on.back()->setActive(false);
        d.Player.push_back(on.back()->handle());
    }
    off = &t.object("Character");
    d.FirstPersonController = off->handle();
}

class CompletingTargets : public ::testing::TestWithParam<CompletingTarget> {};

TEST_P(CompletingTargets, FullBarHandsBackAndCompletesTheMissionOnce) {
    TestEngine t(noPhysics());
    // No field of the targets is pointed at this controller; a target has to find it by itself.
    auto& controller = t.object("GameHandler").addComponent<Qor_GameHandler>();
    auto& zone = t.object("Target");
    auto& bar = t.object("Bar").addComponent<Image>();
    // The bar starts partly filled so that the emptying on activation can be seen. If 0.7 were
    // kept, 75 steps would be enough instead of 250.
    bar.setFillAmount(0.7F);
    auto& effect = t.object("Flames");
    effect.transform().setLocalScale(Vec3(2.0F, 1.0F, 4.0F));
    std::vector<SceneObject*> on;
    SceneObject* off = nullptr;
    // The target must be added to an object that is off. Otherwise activation would come before
    // the bar is wired and could not empty it.
    zone.setActive(false);
    GetParam().wire(t, zone, bar, effect, on, off);
    zone.setActive(true);
    EXPECT_EQ(bar.fillAmount(), 0.0F) << "activation empties the bar";
    // Taken as the base type, so the same loop drives both kinds. The wiring adds just one
    // component to the zone, which is why index 0 is the target.
    Component& target = zone.component(0);

    Collider& water = bodyPart(t, "Drop", GetParam().tag);
    LogLines log;
    int steps = 0;
    while (off->ownActive() && steps < 1000) {
        target.triggerStay(water);
        ++steps;
    }
    // 0.2 * 0.02 = 0.004 per stay gives 250 stays, checked exactly because a single collider stays
    // once per step.
    EXPECT_EQ(steps, 250) << "5 s of physics steps";
    EXPECT_EQ(log.count("Its a Water"), 250);
    for (SceneObject* o : on) EXPECT_TRUE(o->ownActive()) << o->name();
    EXPECT_EQ(controller.outcome(), Qor_GameHandler::Outcome::Completed);
    EXPECT_EQ(t.eventCount("Level complete"), 1);

    // Water keeps staying: the switches repeat, the completion does not.
    off->setActive(true);
    log.clear();
    // Brings the total to 300 stays, the number that the effect's scale is worked out from below.
    for (int i = 0; i < 50; ++i) target.triggerStay(water);
    EXPECT_FALSE(off->ownActive());
    EXPECT_EQ(bar.fillAmount(), 1.0F);
    EXPECT_EQ(t.eventCount("Level complete"), 1);
    int controllerLines = 0;
    // rfind with position 0 matches only at the start of the line, so this counts lines that begin
    // with the controller's name.
    for (const auto& l : log.texts()) controllerLines += l.rfind("Qor_GameHandler", 0) == 0 ? 1 : 0;
    EXPECT_EQ(controllerLines, 0) << "the controller was reached again";
    // The effect keeps shrinking after the bar is full.
    const float factor = std::pow(1.0F - 0.4F * kStep, 300.0F);
    // Each stay multiplies the scale by 1 - 0.4 * 0.02 = 0.992, which after 300 stays leaves about
    // 0.09: 2 becomes 0.18 and 4 becomes 0.36. The factor is the same on both axes, so the effect
    // keeps its proportions.
    EXPECT_NEAR(effect.transform().localScale().x, 2.0F * factor, 1e-3);
    EXPECT_NEAR(effect.transform().localScale().z, 4.0F * factor, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Targets, CompletingTargets,
                         ::testing::Values(CompletingTarget{"Enable", "Water", wireEnable},
                                           CompletingTarget{"DaagetoThePlayer", "Player", wireAnyBody}),
                         [](const auto& c) { return std::string(c.param.name); });

// Starting at 0.9, 25 stays of 0.004 add the missing 0.1. Reaching 1 this soon also shows that
// this target did not empty the bar when it became active.
TEST(WaterTargetTest, SwapTargetKeepsItsStateAndBarAndNeverResets) {
    TestEngine t(noPhysics());
    auto& zoneObject = t.object("Target");
    auto& z = zoneObject.addComponent<Check_Condition>();
    auto& bar = t.object("Bar").addComponent<Image>();
    bar.setFillAmount(0.9F);
    z.Health = bar.handle<Image>();
    z.Paritcal_Scale = t.object("Smoke").handle();
    SceneObject* objects[4];
    Handle<SceneObject>* fields[4] = {&z.Partial_1, &z.Partial_2, &z.Box_1, &z.Box_2};
    for (int i = 0; i < 4; ++i) {
        objects[i] = &t.object("Swap" + std::to_string(i));
        // Even entries start on and odd ones off, so the full bar has to turn every one of the
        // four around: the first of each pair goes off and the second comes on.
        objects[i]->setActive(i % 2 == 0);
        *fields[i] = objects[i]->handle();
    }
    Collider& water = bodyPart(t, "Drop", "Water");
    for (int i = 0; i < 25; ++i) z.triggerStay(water);
    EXPECT_EQ(bar.fillAmount(), 1.0F);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(objects[i]->ownActive(), i % 2 == 1) << i;
    // Switching the zone off and on would empty the bar of the other two water targets. Here it
    // must leave both the fill and the swapped objects alone.
    zoneObject.setActive(false);
    zoneObject.setActive(true);
    // More stays on a full bar must not swap the objects back, so the swap sets fixed states and
    // does not toggle.
    for (int i = 0; i < 25; ++i) z.triggerStay(water);
    t.runFor(1.0);
    EXPECT_EQ(bar.fillAmount(), 1.0F);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(objects[i]->ownActive(), i % 2 == 1) << i;
}

TEST(WaterTargetTest, AnyBodyTargetLogsTheEnteringObjectsName) {
    TestEngine t(noPhysics());
    auto& z = t.object("Target").addComponent<DaagetoThePlayer>();
    LogLines log;
    // The name is logged on entry, before any stay, and whatever the tag is.
    z.triggerEnter(bodyPart(t, "FireTruck", "Player"));
    z.triggerEnter(bodyPart(t, "Pedestrian", "Untagged"));
    EXPECT_TRUE(log.has("FireTruck"));
    EXPECT_TRUE(log.has("Pedestrian"));
}

// Targets with nothing wired keep running and say once what is missing.
TEST(WaterTargetTest, UnwiredTargetsReportEachMissingReferenceOnce) {
    TestEngine t(noPhysics());
    LogLines log;
    // All three targets share one object, so the same collider can be handed to each in turn.
    // Water counts for every one of them.
    auto& zone = t.object("Bare");
    zone.addComponent<Check_Condition>();
    zone.addComponent<Enable>();
    zone.addComponent<DaagetoThePlayer>();
    Collider& water = bodyPart(t, "Drop", "Water");
    // 300 stays go beyond the 250 of a full fill and repeat the missing references often enough to
    // show that each is reported only once.
    for (int i = 0; i < 300; ++i) {
        for (std::size_t c = 0; c < zone.componentCount(); ++c) zone.component(c).triggerStay(water);
    }
    int errors = 0;
    for (const auto& l : log.lines()) errors += l.error ? 1 : 0;
    // Two references for each of three targets make 6. The other fields are unset as well but add
    // nothing to the count.
    EXPECT_EQ(errors, 6) << "Health and Paritcal_Scale of each of the three";
}

}  // namespace
}  // namespace wh::test
