// Checkpoints, collectables and navigation; door prompts, turning, camera
// offsets and the small helpers of the gameplay scene.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "game/mission/GameplayRig.h"
#include "game/mission/Qor_GameHandler.h"
#include "game/mission/hud/ArrowFace.h"
#include "game/mission/hud/Arrow_.h"
#include "game/mission/hud/OnEnable_.h"
#include "game/mission/hud/TEXTYOTEXT.h"
#include "game/mission/modes/CheckPoint_.h"
#include "game/mission/modes/Check_Data.h"
#include "game/mission/modes/FlyingModeLevelHandler.h"
#include "game/mission/modes/FlyingMode_.h"
#include "game/mission/modes/FreeModeCoinHandler.h"
#include "game/mission/modes/FreeModeHandler.h"
#include "game/mission/modes/WhneFlyingMode.h"
#include "game/mission/player/PlayerRotation.h"
#include "game/mission/player/Player_Data.h"
#include "game/mission/player/Player_Spawner.h"
#include "game/mission/zones/CheckPointScript.h"
#include "game/mission/zones/Check_Condition.h"
#include "game/mission/zones/DaagetoThePlayer.h"
#include "game/mission/zones/Enable.h"
#include "game/mission/zones/Player_Hit.h"
#include "game/mission/zones/thirdPersontoCarController.h"
#include "game/progress/Qor_SecretData.h"
#include "support/LogLines.h"

namespace wh::test {
namespace {

// The balances live in one shared instance, so a test that checks Coins or Gems first writes its
// own starting value. Calling with an argument sets the balance, calling without one reads it.
Qor_SecretData& data() { return Qor_SecretData::Instance(); }

// ---- checkpoints and boxes ---------------------------------------------------

struct PickupCase {
    const char* objectName;
    const char* tag;
    // Gain on top of the starting balance, not the final balance: the test starts from 1000 coins
    // and 10 gems, so a row with 100 here expects 1100. A value above zero also means that one
    // CoinPopup is expected.
    int coins;
    int gems;
    // One for each kind recognised in the name, so an object that is both a checkpoint and a gems
    // box expects 2.
    int happyEmoji;
    const char* lastText;  // "" : no screen text
    bool becomesLastCheckPoint;
    // Depends on the tag and not on the name: a "Road Sign" touched by a Player is switched off
    // too, although it pays nothing.
    bool taken;
    // Happy, CoinPopup and GemPopup are left out of this list, because the test filters them from
    // the spawned names before it compares.
    std::vector<std::string> effects;  // spawned by the pickup itself, in order
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of PickupCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const PickupCase& c, std::ostream* os) { *os << '"' << c.objectName << "\" by " << c.tag; }

class Pickups : public ::testing::TestWithParam<PickupCase> {};

// Builds one pickup with the row's name, sends one collider with the row's tag into it, then
// compares balances, spawned names, screen text, last checkpoint and active state with the row.
// Each row gets a new engine, so no pickup sees the objects of another row.
TEST_P(Pickups, KindComesFromTheObjectName) {
    const PickupCase& c = GetParam();
    TestEngine t(noPhysics());
    FeedbackRig rig = makeFeedback(t);
    for (const char* name :
         {"GemParticle", "CheckPointSound", "gemsouund", "voice_Checkpoint", "voice_Gems", "voice_Gold"}) {
        // The template names equal the field names used below, so each entry in the spawn list
        // points straight at the field that caused it.
        noteTemplate(t, name);
    }
    SceneObject& pickup = t.object(c.objectName);
    // Away from the origin, so that an effect left at a default position would fail the position
    // check further down.
    pickup.transform().setPosition(Vec3(5.0F, 0.0F, 9.0F));
    auto& p = pickup.addComponent<CheckPointScript>();
    p.GemParticle = {"GemParticle"};
    p.CheckPointSound = {"CheckPointSound"};
    p.gemsouund = {"gemsouund"};
    p.voice_Checkpoint = {"voice_Checkpoint"};
    p.voice_Gems = {"voice_Gems"};
    p.voice_Gold = {"voice_Gold"};
    // Both balances start at different values above zero. That tells adding from overwriting, and
    // shows up a payment that goes to the wrong currency.
    data().Coins(1000);
    data().Gems(10);
    // Emptied just before the trigger, so that rows with an empty lastText prove that the pickup
    // wrote nothing.
    rig.text->text = "";

    p.triggerEnter(bodyPart(t, "Truck", c.tag));

    EXPECT_EQ(data().Coins(), 1000 + c.coins);
    EXPECT_EQ(data().Gems(), 10 + c.gems);
    const auto spawned = spawnedNames();
    EXPECT_EQ(countOf(spawned, "Happy"), c.happyEmoji);
    EXPECT_EQ(countOf(spawned, "CoinPopup"), c.coins > 0 ? 1 : 0);
    EXPECT_EQ(countOf(spawned, "GemPopup"), c.gems > 0 ? 1 : 0);
    std::vector<std::string> effects;
    for (const auto& s : spawned) {
        // rfind with start position 0 can match only at the beginning, so this is a prefix test
        // that drops every name starting with "Happy". What remains keeps its spawn order, which
        // the vector comparison below checks as well.
        if (s.rfind("Happy", 0) != 0 && s != "CoinPopup" && s != "GemPopup") effects.push_back(s);
    }
    EXPECT_EQ(effects, c.effects);
    if (!c.effects.empty()) {
        // Looks at the first effect only, and expects it at the pickup's own position. Rows
        // without effects skip this, since front() on an empty vector is undefined.
        EXPECT_EQ(t.scenes().find(c.effects.front())->transform().position(), Vec3(5.0F, 0.0F, 9.0F));
    }
    // The text holds just the last message written. For "CheckPoint Gems Box" that is the gems
    // text, which shows that the gems part runs after the checkpoint part.
    EXPECT_EQ(rig.text->text, c.lastText);
    // Comparing two booleans checks both directions: a checkpoint must be stored, and any other
    // pickup must not be.
    EXPECT_EQ(rig.manager->LastCheckPoint.get() == &pickup, c.becomesLastCheckPoint);
    EXPECT_EQ(pickup.ownActive(), !c.taken);
}

// The order inside these three lists is part of the expectation. A checkpoint plays its sound
// before its voice, gems play the voice before the sound, and coins the sound before the voice.
const std::vector<std::string> kCheckpointEffects = {"GemParticle", "CheckPointSound", "voice_Checkpoint"};
const std::vector<std::string> kGemEffects = {"GemParticle", "voice_Gems", "gemsouund"};
const std::vector<std::string> kCoinEffects = {"GemParticle", "gemsouund", "voice_Gold"};

// Takes the first list by value, so the insertion changes a copy and the shared constants stay as
// they are for the other rows.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The rows with two words in one name fix how the kinds combine. "CheckPoint" is handled in
// addition to a box, giving two emojis and both effect lists, whereas "Gems Box" wins over "Coin
// Collectable": that row pays 5 gems and no coins. The last three rows show that the tag must be
// exactly "Player", so "player" takes nothing.
INSTANTIATE_TEST_SUITE_P(
    Names, Pickups,
    ::testing::Values(
        PickupCase{"CheckPoint 1", "Player", 0, 0, 1, CheckPointScript::kCheckPointText, true, true,
                   kCheckpointEffects},
        PickupCase{"Gems Box 4", "Player", 0, 5, 1, CheckPointScript::kGemsText, false, true, kGemEffects},
        PickupCase{"Coin Collectable 2", "Player", 100, 0, 1, CheckPointScript::kCoinText, false, true, kCoinEffects},
        PickupCase{"CheckPoint Gems Box", "Player", 0, 5, 2, CheckPointScript::kGemsText, true, true,
                   joined(kCheckpointEffects, kGemEffects)},
        PickupCase{"Gems Box Coin Collectable", "Player", 0, 5, 1, CheckPointScript::kGemsText, false, true,
                   kGemEffects},
        PickupCase{"Road Sign", "Player", 0, 0, 0, "", false, true, {}},
        PickupCase{"checkpoint 1", "Player", 0, 0, 0, "", false, true, {}},  // case-sensitive
        PickupCase{"CheckPoint 1", "Untagged", 0, 0, 0, "", false, false, {}},
        PickupCase{"Coin Collectable 2", "Water", 0, 0, 0, "", false, false, {}},
        PickupCase{"Gems Box 4", "player", 0, 0, 0, "", false, false, {}}));

// The table above expects 100 coins for a coin box while a manager is present. Here the balance
// grows from 0 by kCoinBoxExtra alone, which is the share the pickup pays without going through
// the manager.
TEST(PickupTest, WithoutAFeedbackManagerAPickupStillPaysItsOwnPartAndIsTaken) {
    TestEngine t(noPhysics());
    // The manager is reached through a static handle, so it is emptied explicitly to make sure
    // that the pickup finds none.
    GameManger_::instance.reset();
    SceneObject& box = t.object("Coin Collectable 9");
    auto& p = box.addComponent<CheckPointScript>();
    data().Coins(0);
    LogLines log;
    p.triggerEnter(bodyPart(t, "Truck", "Player"));
    EXPECT_EQ(data().Coins(), CheckPointScript::kCoinBoxExtra);
    EXPECT_FALSE(box.ownActive());
    // Asks for at least one message and not an exact number, so the pickup may report each skipped
    // step separately.
    EXPECT_GE(log.lines().size(), 1U);
}

// ---- free-mode coins ---------------------------------------------------------

class FreeCoinTest : public ::testing::Test {
protected:
    // Sets up a coin, its counter with a label, and a tagged taker. The raw pointers refer to
    // objects owned by the engine's scene, so they are valid only while t lives and the objects
    // are not destroyed.
    FreeCoinTest() : t(noPhysics()) {
        noteTemplate(t, "Sparkle");
        // Cleared after the template has been noted, so that the spawn list in a test starts empty
        // and its exact comparison holds.
        Recorder::log().clear();
        Recorder::only() = {"created"};
        label = &t.object("CoinCount").addComponent<Label>();
        counter = &t.object("FreeMode").addComponent<FreeModeCoinHandler>();
        counter->CoinText = label->handle<Label>();
        coinObject = &t.object("Coin");
        coinObject->transform().setPosition(Vec3(0.0F, 1.0F, 50.0F));
        coin = &coinObject->addComponent<Check_Data>();
        coin->Particle = {"Sparkle"};
        taker = &bodyPart(t, "Car", "Player");
        // Close to the coin but not at the same point, so the test can tell whether the sparkle
        // appears at the taker or at the coin.
        taker->object().transform().setPosition(Vec3(1.0F, 0.5F, 49.0F));
        data().Coins(0);
    }

    TestEngine t;
    Label* label = nullptr;
    FreeModeCoinHandler* counter = nullptr;
    SceneObject* coinObject = nullptr;
    Check_Data* coin = nullptr;
    Collider* taker = nullptr;
};

TEST_F(FreeCoinTest, TakenCoinPaysTenCountsOneAndRespawnsAfterFiveSeconds) {
    // The coin is never given a reference to the counter. The static instance checked here is the
    // link between them, and it is set as soon as the component has been added.
    EXPECT_EQ(FreeModeCoinHandler::instance.get(), counter);
    coin->triggerEnter(*taker);
    EXPECT_FALSE(coinObject->ownActive());
    EXPECT_EQ(data().Coins(), 10);
    EXPECT_EQ(counter->Coins, 1);
    // An ASSERT, because the next statement dereferences the result of find and would crash if
    // nothing had been spawned.
    ASSERT_EQ(spawnedNames(), std::vector<std::string>{"Sparkle"});
    EXPECT_EQ(t.scenes().find("Sparkle")->transform().position(), Vec3(1.0F, 0.5F, 49.0F)) << "at the taker";
    // The counter's number is checked straight after the trigger, but the label only after a
    // frame, so the test does not require the text to change at once.
    t.frame();
    EXPECT_EQ(label->text, "1");

    // The two runs bracket the five seconds: 4.9 s is 98 steps of 0.05 s and must leave the coin
    // hidden, and four more steps bring the total past 5.0 s. The single frame run above adds a
    // little to both sums, which the margin of 0.1 s has to absorb.
    t.runFor(4.9, 0.05F);
    EXPECT_FALSE(coinObject->ownActive()) << "not yet";
    t.runFor(0.2, 0.05F);
    EXPECT_TRUE(coinObject->ownActive());
    EXPECT_EQ(coinObject->transform().position(), Vec3(0.0F, 1.0F, 50.0F));

    // The same object is taken again, so the sums go from 10 to 20 and from 1 to 2. This shows
    // that the respawned coin is fully usable and not just visible.
    coin->triggerEnter(*taker);
    EXPECT_EQ(data().Coins(), 20);
    EXPECT_EQ(counter->Coins, 2);
    t.runFor(5.1, 0.05F);
    EXPECT_TRUE(coinObject->ownActive()) << "no limit on the cycles";
    EXPECT_EQ(label->text, "2");
}

TEST_F(FreeCoinTest, OtherTagsPassThroughAndAnyDeactivationRespawns) {
    coin->triggerEnter(bodyPart(t, "Drop", "Water"));
    EXPECT_TRUE(coinObject->ownActive());
    EXPECT_EQ(data().Coins(), 0);
    EXPECT_EQ(counter->Coins, 0);
    // No trigger is involved here, so the respawn must hang on the deactivation itself and not on
    // the pickup. The balance staying at 0 confirms that nothing was paid.
    coinObject->setActive(false);  // switched off by something else
    t.runFor(5.1, 0.05F);
    EXPECT_TRUE(coinObject->ownActive());
    EXPECT_EQ(data().Coins(), 0);
}

// ---- navigation arrow ----------------------------------------------------------

TEST(ArrowTest, FacesTheFinishThenHidesForGoodWhenThereIsNone) {
    TestEngine t(noPhysics());
    SceneObject& arrowObject = t.object("Arrow");
    arrowObject.transform().setPosition(Vec3(1.0F, 0.0F, 1.0F));
    auto& arrow = arrowObject.addComponent<Arrow_>();
    SceneObject& finish = t.object("Destination");
    // The arrow's Checkpoint is not assigned by the test. It is found through this tag during the
    // frame.
    finish.setTag("Finish");
    finish.transform().setPosition(Vec3(11.0F, 0.0F, 1.0F));
    t.frame();
    EXPECT_EQ(arrow.Checkpoint.get(), &finish);
    // From (1, 0, 1) to (11, 0, 1) the offset is (10, 0, 0), so the unit forward is (1, 0, 0).
    // After the move to z = -9 the offset is (0, 0, -10), which gives a forward z of -1 within a
    // single frame.
    const Vec3 f = arrowObject.transform().forward();
    EXPECT_NEAR(f.x, 1.0F, 1e-5);
    EXPECT_NEAR(f.z, 0.0F, 1e-5);
    finish.transform().setPosition(Vec3(1.0F, 0.0F, -9.0F));
    t.frame();
    EXPECT_NEAR(arrowObject.transform().forward().z, -1.0F, 1e-5) << "snaps every frame";

    // An inactive finish counts as no finish: the arrow drops its handle and switches off its own
    // object. Bringing the finish back changes nothing, so other code has to activate the arrow
    // again.
    finish.setActive(false);
    t.frame();
    EXPECT_FALSE(arrowObject.ownActive());
    EXPECT_TRUE(arrow.Checkpoint.empty());
    finish.setActive(true);
    t.frames(5);
    EXPECT_FALSE(arrowObject.ownActive()) << "does not come back by itself";
}

// The drawn card of the arrow shows the target's bearing from the chase camera
// as the player reads it: ahead points up the screen, behind down, left and
// right as they are, turning smoothly as the bearing sweeps past ahead.
TEST(ArrowTest, CardShowsTheBearingOnTheScreenAndTurnsWithoutFlipping) {
    TestEngine t(noPhysics());
    SceneObject& camera = t.object("CarCamera");
    // Placed above and behind the point it looks at, so the view tilts down by about 12 degrees:
    // 1.4 down over 6.8 forward. The card therefore has to be right for a tilted view, not just a
    // level one.
    camera.transform().setPosition(Vec3(0.0F, 2.6F, -6.8F));
    camera.transform().lookAt(Vec3(0.0F, 1.2F, 0.0F));
    // A child of the camera, so it keeps its place in the view. The card is in turn a child of the
    // arrow and inherits the arrow's turn before its own correction shows.
    SceneObject& arrowObject = t.object("Arrow", &camera);
    arrowObject.transform().setLocalPosition(Vec3(0.0F, 1.7F, 8.0F));
    arrowObject.addComponent<Arrow_>();
    SceneObject& card = t.object("Head", &arrowObject);
    card.addComponent<ArrowFace>();
    SceneObject& finish = t.object("Destination");
    finish.setTag("Finish");

    const Transform& view = camera.transform();
    // The card's forward on the screen, in degrees clockwise from straight up.
    auto shownAt = [&](float bearingDegrees) {
        // Bearing 0 lies along +z and 90 along +x, hence sine for x and cosine for z. The target
        // is put 60 units from the arrow at the arrow's own height, so the bearing is the only
        // thing that varies.
        const float b = glm::radians(bearingDegrees);
        const Vec3 from = arrowObject.transform().position();
        finish.transform().setPosition(from + Vec3(std::sin(b), 0.0F, std::cos(b)) * 60.0F);
        t.frame();
        const Vec3 f = card.transform().forward();
        // The card's up axis is the normal of its drawn side. A positive dot product with the
        // direction to the camera means that side is towards the viewer.
        EXPECT_GT(glm::dot(card.transform().up(), view.position() - card.transform().position()), 0.0F)
            << "the card faces the camera at bearing " << bearingDegrees;
        // The arguments are the right part and then the up part, which measures clockwise from the
        // top of the screen: a forward along the right axis gives atan2(1, 0) = 90, one along the
        // left axis gives -90.
        return glm::degrees(std::atan2(glm::dot(f, view.right()), glm::dot(f, view.up())));
    };
    const struct {
        float bearing;
        float shown;
    } cases[] = {{0.0F, 0.0F}, {90.0F, 90.0F}, {-90.0F, -90.0F}, {180.0F, 180.0F}};
    for (const auto& c : cases) {
        const float shown = shownAt(c.bearing);
        // Angles wrap, so a shown value of -179 against an expected 180 differs by -359. The
        // remainder turns that into 1, which passes the limit of 2, where a plain difference would
        // fail.
        const float off = std::fabs(std::remainder(shown - c.shown, 360.0F));
        EXPECT_LT(off, 2.0F) << "bearing " << c.bearing << " shown at " << shown;
    }
    // The sweep covers 40 steps of one degree across straight ahead. It stays far from 180, where
    // the angle would jump by 360, so neighbouring values can be compared directly.
    float last = shownAt(-20.0F);
    for (float bearing = -19.0F; bearing <= 20.0F; bearing += 1.0F) {
        const float shown = shownAt(bearing);
        // Each step must turn the card by more than 0 and less than 5 degrees. A mirrored card
        // would break the first limit and a flip at zero the second.
        EXPECT_GT(shown, last) << "turns the same way as the bearing at " << bearing;
        EXPECT_LT(shown - last, 5.0F) << "no jump at " << bearing;
        last = shown;
    }
}

// ---- free-mode start-up --------------------------------------------------------

TEST(FreeModeStartTest, FirstFrameSwitchesToTheVehicleAndEnablesEveryController) {
    TestEngine t(noPhysics());
    auto& h = t.object("FreeMode").addComponent<FreeModeHandler>();
    SceneObject& canvas = t.object("CarCanvas");
    SceneObject& camera = t.object("CarCamera");
    SceneObject& onFoot = t.object("OnFoot");
    // Canvas and camera start off and the on-foot player stays on, the reverse of the expected
    // result, so every check below needs a real change.
    canvas.setActive(false);
    camera.setActive(false);
    h.CarCanvas = canvas.handle();
    h.CarCamera = camera.handle();
    h.ThirdPersonPlayer = onFoot.handle();
    std::vector<VehicleController*> controllers;
    for (const char* name : {"Car0", "Car1"}) {
        SceneObject& car = t.object(name);
        car.setActive(false);
        controllers.push_back(&car.addComponent<VehicleController>());
        // The cars themselves are inactive too, so the handler has to reach the controllers on
        // inactive objects. The test asks only for the enabled flag, not for the cars to be
        // switched on.
        controllers.back()->enabled = false;
        h.Players.push_back(car.handle());
    }
    // The list becomes Car0, empty, Car1. Because Car1 comes after the gap, the test fails if the
    // loop stops at the empty entry.
    h.Players.insert(h.Players.begin() + 1, Handle<SceneObject>());  // an empty entry in between
    LogLines log;
    t.frame();
    EXPECT_TRUE(canvas.ownActive());
    EXPECT_TRUE(camera.ownActive());
    EXPECT_FALSE(onFoot.ownActive());
    for (VehicleController* c : controllers) EXPECT_TRUE(c->enabled) << c->object().name();
    EXPECT_EQ(log.lines().size(), 1U) << "the empty entry is reported";
}

// ---- flying-mode course ----------------------------------------------------------

class CourseTest : public ::testing::Test {
protected:
    // Sets up one course point that opens an inactive next point, the counter it reports to, and a
    // tagged plane. Tests change the point's fields, such as Final, before they send a body in.
    CourseTest() : t(noPhysics()) {
        noteTemplate(t, "Burst");
        Recorder::log().clear();
        Recorder::only() = {"created"};
        controller = &t.object("GameHandler").addComponent<Qor_GameHandler>();
        label = &t.object("Count").addComponent<Label>();
        counter = &t.object("Counter").addComponent<CheckPoint_>();
        counter->CoinText = label->handle<Label>();
        pointObject = &t.object("Point");
        point = &pointObject->addComponent<FlyingMode_>();
        point->ParticlePerfeb = {"Burst"};
        point->TagName = "Player";
        next = &t.object("NextPoint");
        next->setActive(false);
        point->NextPoint = next->handle();
        plane = &bodyPart(t, "Plane", "Player");
        // Both position and rotation differ from the defaults, so the burst can only match if it
        // takes over the plane's whole pose.
        plane->object().transform().setPosition(Vec3(0.0F, 40.0F, 3.0F));
        plane->object().transform().setRotation(eulerDegrees(Vec3(10.0F, 20.0F, 0.0F)));
        // One frame runs before every test, so start-up work is done and the label already reads
        // "0".
        t.frame();
    }
    bool completed() const { return controller->outcome() == Qor_GameHandler::Outcome::Completed; }

    TestEngine t;
    Qor_GameHandler* controller = nullptr;
    Label* label = nullptr;
    CheckPoint_* counter = nullptr;
    SceneObject* pointObject = nullptr;
    FlyingMode_* point = nullptr;
    SceneObject* next = nullptr;
    Collider* plane = nullptr;
};

TEST_F(CourseTest, PassedPointOpensTheNextCountsAndIsDestroyedThreeSecondsLater) {
    EXPECT_EQ(label->text, "0");
    // A handle is kept because the object is destroyed during the test. The handle then reads as
    // empty, while pointObject would be left dangling and must not be used after that.
    Handle<SceneObject> passed = pointObject->handle();
    point->triggerEnter(*plane);
    EXPECT_FALSE(pointObject->ownActive());
    EXPECT_TRUE(next->ownActive());
    EXPECT_EQ(counter->Coin, 1);
    // Read with no frame in between, so the course counter has to write its label within the
    // trigger call itself.
    EXPECT_EQ(label->text, "1");
    ASSERT_EQ(spawnedNames(), std::vector<std::string>{"Burst"});
    SceneObject* burst = t.scenes().find("Burst");
    EXPECT_EQ(burst->transform().position(), plane->object().transform().position());
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::fabs(glm::dot(burst->transform().rotation(), plane->object().transform().rotation())), 1.0F, 1e-5);
    EXPECT_FALSE(completed()) << "not the final point";

    // The point is already inactive while it waits, so the delay must keep running without it. 2.9
    // s must leave it in place and 3.1 s must have removed it.
    t.runFor(2.9, 0.05F);
    EXPECT_FALSE(passed.empty()) << "not yet";
    t.runFor(0.2, 0.05F);
    EXPECT_TRUE(passed.empty());
}

TEST_F(CourseTest, FinalPointCompletesOnceWhenTheRightBodyPassesIt) {
    point->Final = true;
    // A vehicle brings two colliders: its body first, then its seat with the tag.
    SceneObject& car = t.object("Car");
    LogLines log;
    // Final alone is not enough: the tag is checked before counting, opening the next point or
    // completing. The seat that follows has the right tag and does all three exactly once.
    point->triggerEnter(bodyPart(t, "Body", "Vehicle", &car));
    EXPECT_FALSE(completed()) << "a body without the tag neither counts nor completes";
    EXPECT_TRUE(pointObject->ownActive());
    point->triggerEnter(bodyPart(t, "Seat", "Player", &car));
    EXPECT_TRUE(completed());
    EXPECT_EQ(t.eventCount("Level complete"), 1);
    EXPECT_EQ(counter->Coin, 1);
    EXPECT_TRUE(next->ownActive());
    EXPECT_FALSE(pointObject->ownActive());
    // The log covers both entries, so the absence of this message shows that completion was not
    // requested a second time.
    for (const std::string& line : log.texts()) {
        EXPECT_EQ(line.find("already completed"), std::string::npos) << line;
    }
}

TEST_F(CourseTest, FinalPointWithADestroyedNextPointStillCompletes) {
    point->Final = true;
    // The frame lets the destruction take effect, so the point is left with a handle to a removed
    // object. The fixture's next pointer is invalid from here on.
    t.scenes().destroy(*next);
    t.frame();
    LogLines log;
    point->triggerEnter(*plane);
    EXPECT_TRUE(completed());
    EXPECT_EQ(counter->Coin, 1);
    // The broken reference has to be logged as an error naming the component, the object path and
    // the field, while counting and completion still go ahead.
    EXPECT_TRUE(log.firstStartingWith("FlyingMode_ on /Point: NextPoint").error);
}

TEST_F(CourseTest, OtherTagOnAPointThatIsNotFinalChangesNothing) {
    point->triggerEnter(bodyPart(t, "Bird", "Untagged"));
    EXPECT_TRUE(pointObject->ownActive());
    EXPECT_FALSE(next->ownActive());
    EXPECT_EQ(counter->Coin, 0);
    EXPECT_FALSE(completed());
}

// ---- door prompts ----------------------------------------------------------------

struct DoorCase {
    const char* name;
    // Builds the prompt with its tag on object; returns its door.
    Component& (*make)(SceneObject& object, const std::string& tag, SceneObject& door);
};

void PrintTo(const DoorCase& c, std::ostream* os) { *os << c.name; }

// The two prompt types keep their tag in differently named fields, CompareTag and PlayerName.
// These makers hide that behind one signature, so the same test body can run on both.
Component& makeCarDoor(SceneObject& o, const std::string& tag, SceneObject& door) {
    auto& c = o.addComponent<thirdPersontoCarController>();
    c.CompareTag = tag;
    c.Door = door.handle();
    return c;
}

Component& makeFlyingDoor(SceneObject& o, const std::string& tag, SceneObject& door) {
    auto& c = o.addComponent<WhneFlyingMode>();
    c.PlayerName = tag;
    c.Door = door.handle();
    return c;
}

class DoorPrompts : public ::testing::TestWithParam<DoorCase> {};

TEST_P(DoorPrompts, ShownOnEveryMatchingEntryAndHiddenOnEveryMatchingExit) {
    TestEngine t(noPhysics());
    SceneObject& door = t.object("GetIn");
    // Starts hidden, so the first matching entry is what makes it visible.
    door.setActive(false);
    Component& prompt = GetParam().make(t.object("DoorVolume"), "OnFoot", door);
    Collider& walker = bodyPart(t, "Walker", "OnFoot");
    Collider& friendWalker = bodyPart(t, "Friend", "OnFoot");
    Collider& car = bodyPart(t, "Car", "Player");

    prompt.triggerEnter(car);
    EXPECT_FALSE(door.ownActive()) << "another tag changes nothing";
    prompt.triggerEnter(walker);
    EXPECT_TRUE(door.ownActive());
    prompt.triggerLeave(car);
    EXPECT_TRUE(door.ownActive()) << "another tag leaving changes nothing";
    // The friend enters while the prompt is already shown and the first walker is still inside.
    // When the friend leaves, the prompt goes away although one matching body remains.
    prompt.triggerEnter(friendWalker);
    prompt.triggerLeave(friendWalker);
    EXPECT_FALSE(door.ownActive()) << "no count: one of two leaving hides it";
}

// The last argument turns the case name into part of the test name. GoogleTest needs such names to
// be unique and made of letters and digits, so keep new case names in that form.
INSTANTIATE_TEST_SUITE_P(Kinds, DoorPrompts,
                         ::testing::Values(DoorCase{"car", makeCarDoor}, DoorCase{"flying", makeFlyingDoor}),
                         [](const auto& c) { return std::string(c.param.name); });

// ---- turning -----------------------------------------------------------------------

struct TurnCase {
    const char* name;
    float speed;
    float dt;
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class Turning : public ::testing::TestWithParam<TurnCase> {};

TEST_P(Turning, YawsInTheObjectsOwnFrameByTheClampedFactor) {
    const TurnCase& c = GetParam();
    TestEngine t(noPhysics());
    auto& turner = t.object("TurnButton").addComponent<PlayerRotation>();
    turner.rotationSpeed = c.speed;
    SceneObject& player = t.object("Character");
    player.setTag("Player");
    // Tilted, so that a yaw about the world's axis would give a different result.
    const Quat start = eulerDegrees(Vec3(0.0F, 0.0F, 30.0F));
    player.transform().setRotation(start);

    // Run before turning begins, to separate finding the player by tag, which must already happen,
    // from rotating it, which must not.
    t.frame(c.dt);
    EXPECT_EQ(turner.Player.get(), &player) << "looked up even while not turning";
    EXPECT_NEAR(std::fabs(glm::dot(player.transform().rotation(), start)), 1.0F, 1e-6) << "not turning yet";

    turner.StartRotation();
    // Starting copies rotationSpeed into currentRotationSpeed, and stopping sets the copy back to
    // 0.
    EXPECT_EQ(turner.currentRotationSpeed, c.speed);
    const int frames = 10;
    t.frames(frames, c.dt);
    // At 90 degrees per second and 1/60 s the product is 1.5, clamped to 1, so ten frames turn 15
    // degrees. At 1/200 s it is 0.45, so each frame turns 0.45 * 0.45 = 0.2025 degrees and ten
    // frames 2.025.
    const float factor = std::min(1.0F, c.dt * std::fabs(c.speed));
    const float degrees = frames * c.speed * c.dt * factor;
    // Multiplying the yaw on the right applies it in the object's own tilted frame. With the
    // factors swapped it would turn about the world's up axis.
    const Quat expected = start * eulerDegrees(Vec3(0.0F, degrees, 0.0F));
    EXPECT_NEAR(std::fabs(glm::dot(player.transform().rotation(), expected)), 1.0F, 1e-5)
        << "expected " << degrees << " degrees about the own up axis";

    turner.StopRotation();
    EXPECT_EQ(turner.currentRotationSpeed, 0.0F);
    const Quat stopped = player.transform().rotation();
    t.frames(5, c.dt);
    EXPECT_NEAR(std::fabs(glm::dot(player.transform().rotation(), stopped)), 1.0F, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Speeds, Turning,
                         ::testing::Values(TurnCase{"left60fps", 90.0F, 1.0F / 60.0F},
                                           TurnCase{"right60fps", -90.0F, 1.0F / 60.0F},
                                           TurnCase{"left200fps", 90.0F, 1.0F / 200.0F},
                                           TurnCase{"right200fps", -90.0F, 1.0F / 200.0F}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(TurningTest, NewSpeedTakesEffectAtTheNextStart) {
    TestEngine t(noPhysics());
    auto& turner = t.object("TurnButton").addComponent<PlayerRotation>();
    t.object("Character").setTag("Player");
    turner.StartRotation();
    // Changed in the middle of a turn. The running value stays at the 90 copied by the first
    // start, and only the next start picks up -45.
    turner.rotationSpeed = -45.0F;
    t.frame();
    EXPECT_EQ(turner.currentRotationSpeed, 90.0F);
    turner.StopRotation();
    turner.StartRotation();
    EXPECT_EQ(turner.currentRotationSpeed, -45.0F);
}

// ---- camera offsets -------------------------------------------------------------------

struct OffsetCase {
    const char* name;
    std::vector<int> active;
    int listed;    // entries in Player and player_pos
    int expected;  // index of the offset used, -1: the camera keeps its own
};

void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.name; }

class CameraOffsets : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(CameraOffsets, FirstActiveVehicleOfTheFirstSixGivesTheOffset) {
    const OffsetCase& c = GetParam();
    TestEngine t(noPhysics());
    auto& camera = t.object("Camera").addComponent<VehicleCamera>();
    // Saved before any frame runs, because rows that expect -1 compare against the camera's
    // untouched offset.
    const Vec3 own = camera.thirdPersonOffset;
    auto& d = t.object("PlayerData").addComponent<Player_Data>();
    d.cam = camera.handle<VehicleCamera>();
    for (int i = 0; i < c.listed; ++i) {
        SceneObject& v = t.object("Vehicle" + std::to_string(i));
        v.setActive(std::find(c.active.begin(), c.active.end(), i) != c.active.end());
        d.Player.push_back(v.handle());
        // Every index gets a different offset, so the result shows which entry was used: index 2
        // gives (0, 4, -7).
        d.player_pos.emplace_back(0.0F, 2.0F + static_cast<float>(i), -5.0F - static_cast<float>(i));
    }
    t.frame();
    const Vec3 want = c.expected < 0
                          ? own
                          : Vec3(0.0F, 2.0F + static_cast<float>(c.expected), -5.0F - static_cast<float>(c.expected));
    EXPECT_EQ(camera.thirdPersonOffset, want);
}

// Seven entries with only index 6 active expect no change, which fixes the limit of six. The lists
// of three check the other limit, where the search has to end with the list before it reaches six.
INSTANTIATE_TEST_SUITE_P(Vehicles, CameraOffsets,
                         ::testing::Values(OffsetCase{"zeroAndTwo", {0, 2}, 7, 0}, OffsetCase{"two", {2}, 7, 2},
                                           OffsetCase{"sixth", {5}, 7, 5},
                                           OffsetCase{"seventhIsNotExamined", {6}, 7, -1},
                                           OffsetCase{"none", {}, 7, -1}, OffsetCase{"shortListNone", {}, 3, -1},
                                           OffsetCase{"shortListSecond", {1}, 3, 1}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(CameraOffsetTest, SwitchedOffOnActivationTheLastOffsetStays) {
    TestEngine t(noPhysics());
    auto& camera = t.object("Camera").addComponent<VehicleCamera>();
    SceneObject& dataObject = t.object("PlayerData");
    auto& d = dataObject.addComponent<Player_Data>();
    d.cam = camera.handle<VehicleCamera>();
    SceneObject& v0 = t.object("Vehicle0");
    SceneObject& v1 = t.object("Vehicle1");
    v1.setActive(false);
    d.Player = {v0.handle(), v1.handle()};
    d.player_pos = {Vec3(0.0F, 3.0F, -6.0F), Vec3(0.0F, 5.0F, -9.0F)};
    t.frame();
    EXPECT_EQ(camera.thirdPersonOffset, Vec3(0.0F, 3.0F, -6.0F));

    SceneObject& switcher = t.object("OnFootPart");
    switcher.setActive(false);
    // Added while the object is inactive, so the handle is filled in before the activation that
    // uses it.
    switcher.addComponent<OnEnable_>().Player_Data = dataObject.handle();
    switcher.setActive(true);
    // Checked without a frame, so the switch-off has to happen inside setActive.
    EXPECT_FALSE(dataObject.ownActive());
    // With the second vehicle now active, a running Player_Data would set (0, 5, -9). The old (0,
    // 3, -6) remaining shows that its object no longer updates the camera.
    v0.setActive(false);
    v1.setActive(true);
    t.frame();
    EXPECT_EQ(camera.thirdPersonOffset, Vec3(0.0F, 3.0F, -6.0F));
    // Every activation switches it off again.
    dataObject.setActive(true);
    // Goes off first so that the next call is a real change of state and counts as a new
    // activation.
    switcher.setActive(false);
    switcher.setActive(true);
    EXPECT_FALSE(dataObject.ownActive());
}

// ---- text mirror --------------------------------------------------------------------

TEST(TextMirrorTest, CopiesEveryFrame) {
    TestEngine t(noPhysics());
    auto& source = t.object("Timer").addComponent<Label>();
    auto& copy = t.object("TimerShadow").addComponent<Label>();
    auto& m = t.object("Mirror").addComponent<TEXTYOTEXT>();
    m.Copytxt = source.handle<Label>();
    m.CurrentTxt = copy.handle<Label>();
    // The empty string comes last, so the mirror must also clear a text that is already there.
    for (const char* text : {"01:59", "01:58", ""}) {
        source.text = text;
        t.frame();
        EXPECT_EQ(copy.text, text);
    }
}

// ---- scene data -----------------------------------------------------------------------

// Every field of every component of this family, set from a scene file by
// path and name, the way the gameplay scenes author them.
TEST(MissionSceneFileTest, EveryFieldLoadsFromASceneFile) {
    TestEngine t(noPhysics());
    // Written before the scene is loaded, since many fields in the scene refer to this template by
    // name.
    t.writeTemplate("Fx", R"({"name": "Fx"})");
    // Values starting with a slash are object paths, and a field may take either the object or a
    // component on it, depending on its type. Zones is loaded inactive, so its fields are also
    // checked on an object that is switched off. A new field in one of these components belongs in
    // this text too.
    t.writeScene("Fields", R"({"objects": [
        {"name": "Ui", "children": [
            {"name": "Text", "components": [{"type": "Label"}, {"type": "Tween"}]},
            {"name": "Bar", "components": [{"type": "Image"}]},
            {"name": "Horn", "components": [{"type": "OnScreenButton", "control": "horn"}]}]},
        {"name": "Thing"},
        {"name": "Car", "tag": "Player", "components": [{"type": "VehicleController"}]},
        {"name": "Cam", "components": [{"type": "VehicleCamera"}]},
        {"name": "Gameplay", "components": [
            {"type": "GameManger_", "ScreenText": "/Ui/Text", "LastCheckPoint": "/Thing", "EmojiSad": ["Fx"],
             "EmojiHappy": ["Fx", "Fx"], "EmoijiSpawnPoint": "/Thing", "GamePlayScreen": "/Ui", "CoinsPart": "Fx",
             "GemsPart": "Fx", "myPlayer": "/Car", "isHornPlaying": false, "hornButton": "/Ui/Horn",
             "TruckSound": "/Thing", "CarDesPart": "Fx"},
            {"type": "FreeModeCoinHandler", "CoinText": "/Ui/Text", "Coins": 3},
            {"type": "FreeModeHandler", "CarCanvas": "/Ui", "CarCamera": "/Cam", "ThirdPersonPlayer": "/Thing",
             "Players": ["/Car"]},
            {"type": "CheckPoint_", "CoinText": "/Ui/Text", "Coin": 2},
            {"type": "PlayerRotation", "rotationSpeed": -90, "isRotating": false, "Player": "/Car",
             "currentRotationSpeed": 0},
            {"type": "Player_Data", "cam": "/Cam", "Player": ["/Car"], "player_pos": [[0, 3, -7]]},
            {"type": "OnEnable_", "Player_Data": "/Thing"},
            {"type": "TEXTYOTEXT", "Copytxt": "/Ui/Text", "CurrentTxt": "/Ui/Text"},
            {"type": "Player_Spawner", "Player": "/Car", "spawner": "/Thing"}]},
        {"name": "Zones", "active": false, "components": [
            {"type": "CheckPointScript", "GemParticle": "Fx", "CheckPointSound": "Fx", "gemsouund": "Fx",
             "voice_Checkpoint": "Fx", "voice_Gems": "Fx", "voice_Gold": "Fx"},
            {"type": "Arrow_", "Checkpoint": "/Thing"},
            {"type": "Check_Data", "Particle": "Fx"},
            {"type": "FlyingMode_", "ParticlePerfeb": "Fx", "TagName": "Player", "NextPoint": "/Thing", "Final": true},
            {"type": "Player_Hit", "Fill_Image": "/Ui/Bar", "Black_Screen": "/Thing", "First_Person_Data": "/Thing",
             "Car_Data": "/Thing", "Car_Camera": "/Cam", "Parking_Point": "/Thing", "Indicators": "/Thing",
             "first_person": "/Thing", "spawn_point": "/Thing", "Partical": "/Thing", "Box": "/Thing"},
            {"type": "FlyingModeLevelHandler", "ParkingPoint": "/Ui/Bar", "FirstPersonPos": "/Thing",
             "SpaewnPoint": "/Thing", "FirstPersonController": "/Thing", "GameController": "/Thing",
             "Cameras": ["/Cam"], "Cube": "/Thing"},
            {"type": "Check_Condition", "Health": "/Ui/Bar", "Paritcal_Scale": "/Thing", "Partial_1": "/Thing",
             "Partial_2": "/Thing", "Box_1": "/Thing", "Box_2": "/Thing"},
            {"type": "Enable", "Health": "/Ui/Bar", "Paritcal_Scale": "/Thing", "Car_canvas": "/Ui",
             "Car_camera": "/Cam", "First_person_Data": "/Thing", "Car": "/Car"},
            {"type": "DaagetoThePlayer", "Health": "/Ui/Bar", "Paritcal_Scale": "/Thing",
             "FirstPersonController": "/Thing", "Player": ["/Car"]},
            {"type": "thirdPersontoCarController", "CompareTag": "Player", "Door": "/Thing"},
            {"type": "WhneFlyingMode", "Door": "/Thing", "PlayerName": "Player"}]}]})");
    LogLines log;
    // Stops here on failure, since everything below dereferences what was loaded, and shows the
    // first logged message as the reason. Only a few values are read back afterwards; for the
    // other fields the test relies on this result.
    ASSERT_TRUE(t.loadScene("Fields")) << (log.texts().empty() ? "" : log.texts().front());
    SceneObject* g = t.scenes().find("Gameplay");
    auto* manager = g->find<GameManger_>();
    EXPECT_EQ(manager->EmojiHappy.size(), 2U);
    // Confirms that the path was resolved to the button component on /Ui/Horn and not just to its
    // object.
    EXPECT_EQ(manager->hornButton.get(), t.scenes().findByPath("/Ui/Horn")->find<OnScreenButton>());
    EXPECT_EQ(g->find<PlayerRotation>()->rotationSpeed, -90.0F);
    EXPECT_EQ(g->find<Player_Data>()->player_pos.at(0), Vec3(0.0F, 3.0F, -7.0F));
    SceneObject* zones = t.scenes().findByPath("/Zones");
    EXPECT_TRUE(zones->find<FlyingMode_>()->Final);
    EXPECT_EQ(zones->find<Enable>()->Car.get(), t.scenes().find("Car"));
    EXPECT_EQ(zones->find<WhneFlyingMode>()->PlayerName, "Player");
}

}  // namespace
}  // namespace wh::test
