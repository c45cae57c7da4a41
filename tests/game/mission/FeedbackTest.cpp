// The gameplay feedback manager: screen text, popups and their payments,
// emoji, the penalty, the horn, the vehicle look-up, the reset button and the
// sound output.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>

#include "game/mission/GameManger_.h"
#include "game/mission/GameplayRig.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/registry.h"
#include "support/LogLines.h"

namespace wh::test {
namespace {

// Checks the manager's effects from outside: each test calls one of its operations, or runs frames
// for it to react, then reads the objects, balances, preferences and log lines that result. A rig
// built on an engine without physics supplies the wired scene, so time moves only when a test runs
// frames. Balances and preferences are state shared beyond the manager, so tests set the starting
// value they depend on. Popup and emoji tests read the names of spawned copies from a recorder
// log, which has to be cleared before each counted call. The last tests leave the rig and reach
// the same operations by name, through the type registry and a scene's button.
class FeedbackTest : public ::testing::Test {
protected:
    // The rig is built from the engine, so the engine has to exist first.
    FeedbackTest() : t(noPhysics()), rig(makeFeedback(t)) {}
    GameManger_& manager() { return *rig.manager; }
    Qor_SecretData& data() { return Qor_SecretData::Instance(); }

    // Members are built in declaration order and destroyed in reverse, so this one must stay above
    // the rig that is made from it.
    TestEngine t;
    FeedbackRig rig;
};

TEST_F(FeedbackTest, CreatedManagerIsTheInstance) { EXPECT_EQ(GameManger_::instance.get(), &manager()); }

// The second text comes 1.5 s after the first, so a leftover hide from the first would fire 0.5 s
// later. The check 1.0 s after the second text catches that; the checks at 1.9 s and 2.1 s then
// bracket the second text's own two seconds.
TEST_F(FeedbackTest, ScreenTextsReplaceEachOtherAndHideTwoSecondsAfterTheLast) {
    constexpr float kDt = 0.05F;
    manager().ShowScreenText("first");
    EXPECT_TRUE(rig.text->object().ownActive());
    EXPECT_EQ(rig.text->text, "first");
    EXPECT_EQ(rig.tween->progress(), 0.0F) << "the animation starts again";
    t.runFor(1.5, kDt);
    // The animation has to be finished here, or the return to 0 after the second text would not
    // prove a restart.
    EXPECT_EQ(rig.tween->progress(), 1.0F);

    manager().ShowScreenText("second");
    EXPECT_EQ(rig.text->text, "second");
    EXPECT_EQ(rig.tween->progress(), 0.0F);
    t.runFor(1.0, kDt);  // 2.5 s after the first text
    EXPECT_TRUE(rig.text->object().ownActive()) << "the first text's hide was cancelled";
    t.runFor(0.9, kDt);
    EXPECT_TRUE(rig.text->object().ownActive()) << "not yet: 1.9 s after the second";
    t.runFor(0.2, kDt);
    EXPECT_FALSE(rig.text->object().ownActive());
    // Hiding switches the object off but leaves the string in place.
    EXPECT_EQ(rig.text->text, "second");
}

// One popup operation with the change it makes to each balance and the name of the copy it spawns.
// Where underAnchorParent is false, the copy must have no parent at all.
struct PopupCase {
    const char* name;
    void (GameManger_::*operation)();
    int coins;
    int gems;
    const char* spawned;
    bool underAnchorParent;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in messages
// instead of its raw bytes.
void PrintTo(const PopupCase& c, std::ostream* os) { *os << c.name; }

// The fixture is already a test class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second test base.
class Popups : public FeedbackTest, public ::testing::WithParamInterface<PopupCase> {};

// Both balances start above zero and at different values, so an operation that overwrites a
// balance or pays into the other one fails. The gem case goes from 7 coins and 3 gems to 7 and 8.
TEST_P(Popups, PayThenSpawnAtTheAnchor) {
    const PopupCase& c = GetParam();
    data().Coins(7);
    data().Gems(3);
    (manager().*c.operation)();
    EXPECT_EQ(data().Coins(), 7 + c.coins);
    EXPECT_EQ(data().Gems(), 3 + c.gems);
    // Comparing the whole list also rules out a second copy.
    EXPECT_EQ(spawnedNames(), std::vector<std::string>{c.spawned});
    SceneObject* copy = t.scenes().find(c.spawned);
    ASSERT_NE(copy, nullptr);
    // The position is the anchor's for all three kinds, also for the accident copy, which has no
    // parent.
    EXPECT_EQ(copy->transform().position(), rig.anchor->transform().position());
    EXPECT_EQ(copy->parent(), c.underAnchorParent ? rig.canvas : nullptr);
    t.runFor(1.0);
    EXPECT_NE(t.scenes().find(c.spawned), nullptr) << "copies remove themselves; the manager does not";
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, Popups,
                         ::testing::Values(PopupCase{"coin", &GameManger_::ShowAddCoinCoolectable, 50, 0, "CoinPopup",
                                                     true},
                                           PopupCase{"gem", &GameManger_::ShowAddGems, 0, 5, "GemPopup", true},
                                           PopupCase{"accident", &GameManger_::CarACCIDENTpART, 0, 0, "Crash", false}),
                         [](const auto& c) { return std::string(c.param.name); });

// The penalty is all or nothing: below 20 the balance stays as it is, so 19 remains 19 and is not
// cut to 0, while exactly 20 may be spent down to 0.
TEST_F(FeedbackTest, PenaltyTakesTwentyOnlyWhenTheBalanceAllows) {
    struct Case {
        int before;
        int after;
    };
    for (const Case c : {Case{0, 0}, Case{19, 19}, Case{20, 0}, Case{21, 1}, Case{500, 480}}) {
        data().Coins(c.before);
        manager().ShowMinusCoinssPediHit();
        EXPECT_EQ(data().Coins(), c.after) << "from " << c.before;
    }
    EXPECT_TRUE(spawnedNames().empty()) << "no popup for the penalty";
}

// Ten below the largest int, a reward of 50 does not fit. The balance must stop at the limit,
// because signed overflow is undefined in C++ and would typically wrap to a negative balance.
TEST_F(FeedbackTest, RewardsHaveNoUpperBoundButStopAtTheIntegerLimit) {
    data().Coins(2147483647 - 10);
    manager().ShowAddCoinCoolectable();
    EXPECT_EQ(data().Coins(), 2147483647);
}

// The list's entries are named prefix plus index, from 0 to count - 1, so a spawned name tells
// which entry was drawn.
struct EmojiCase {
    const char* name;
    void (GameManger_::*operation)();
    const char* prefix;
    int count;
};

void PrintTo(const EmojiCase& c, std::ostream* os) { *os << c.name; }

class Emoji : public FeedbackTest, public ::testing::WithParamInterface<EmojiCase> {};

// With even, independent draws, the chance that 300 of them miss one of 11 entries is about 4 in a
// million million, so a missing name points at the range of the draw and not at bad luck.
TEST_P(Emoji, OneRandomEntryOfTheWholeListUnderTheAnchorParent) {
    const EmojiCase& c = GetParam();
    std::set<std::string> seen;
    for (int i = 0; i < 300; ++i) {
        // Without clearing, the names of earlier rounds would still be in the log and the size
        // check below would fail from the second round on.
        Recorder::log().clear();
        (manager().*c.operation)();
        const auto names = spawnedNames();
        ASSERT_EQ(names.size(), 1U);
        seen.insert(names[0]);
    }
    std::set<std::string> all;
    for (int k = 0; k < c.count; ++k) all.insert(c.prefix + std::to_string(k));
    // Set equality checks both ends of the range: a draw that stops one short leaves out the last
    // name, and one that goes too far adds a name or spawns nothing.
    EXPECT_EQ(seen, all) << "every entry can be drawn, and no other";
    SceneObject* copy = t.scenes().find(*seen.begin());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), rig.canvas);
    EXPECT_EQ(copy->transform().position(), rig.emojiPoint->transform().position());
}

INSTANTIATE_TEST_SUITE_P(Lists, Emoji,
                         ::testing::Values(EmojiCase{"happy", &GameManger_::HappyEmoji, "Happy", 11},
                                           EmojiCase{"sad", &GameManger_::HittingSad, "Sad", 7}),
                         [](const auto& c) { return std::string(c.param.name); });

// The draw keeps its full range of 11 when the list is shorter, so about 2 in 11 calls spawn
// something, some 18 of the 100. The upper bound of 50 fails if the draw is narrowed to the
// entries present, which would spawn every time.
TEST_F(FeedbackTest, ShortEmojiListSpawnsNothingForMissingEntriesAndSaysSo) {
    LogLines log;
    manager().EmojiHappy.resize(2);
    int spawned = 0;
    for (int i = 0; i < 100; ++i) {
        Recorder::log().clear();
        manager().HappyEmoji();
        spawned += static_cast<int>(spawnedNames().size());
    }
    EXPECT_GT(spawned, 0);
    EXPECT_LT(spawned, 50);
    // Around 80 calls hit a missing entry, yet they share one log line.
    EXPECT_EQ(log.lines().size(), 1U) << "reported once";
    EXPECT_NE(log.texts().at(0).find("EmojiHappy"), std::string::npos);
}

// Payment does not depend on the popup: the coins arrive even when there is nowhere to show it.
// Switching the anchor off is enough for it to count as missing.
TEST_F(FeedbackTest, MissingAnchorStillPaysButSpawnsNothing) {
    rig.anchor->setActive(false);
    LogLines log;
    data().Coins(0);
    manager().ShowAddCoinCoolectable();
    // The emoji needs this anchor too, although its copy is placed at emojiPoint. The two failures
    // together leave a single log line.
    manager().HappyEmoji();
    EXPECT_EQ(data().Coins(), 50);
    EXPECT_TRUE(spawnedNames().empty());
    EXPECT_EQ(log.lines().size(), 1U);
}

// The horn reacts to changes of the button and not to its state on each frame. It is held for six
// frames and then released for six, and the counter must still show one switch on and one switch
// off.
TEST_F(FeedbackTest, HornStartsOnTheFirstHeldFrameAndStopsOnTheFirstReleasedFrame) {
    auto& count = rig.truckSound->addComponent<ActivationCount>();
    t.frames(3);
    EXPECT_FALSE(rig.truckSound->ownActive());
    rig.horn->setPressed(true);
    t.frame();
    EXPECT_TRUE(rig.truckSound->ownActive());
    EXPECT_TRUE(manager().isHornPlaying);
    t.frames(5);
    rig.horn->setPressed(false);
    t.frame();
    EXPECT_FALSE(rig.truckSound->ownActive());
    EXPECT_FALSE(manager().isHornPlaying);
    t.frames(5);
    EXPECT_EQ(count.activations, 1);
    EXPECT_EQ(count.deactivations, 1);
}

// A vehicle with its controller and body on one object.
VehicleController& vehicle(TestEngine& t, const std::string& name, bool active, bool enabled = true) {
    SceneObject& o = t.object(name);
    o.addComponent<RigidBody>().useGravity = false;
    auto& c = o.addComponent<VehicleController>();
    // A vehicle can be out of use in two ways, by its controller's enabled flag or by its object's
    // activity. The look-up tests use both.
    c.enabled = enabled;
    o.setActive(active);
    return c;
}

// The manager keeps its vehicle as long as that one is usable and searches again only afterwards,
// so a second active vehicle does not take over.
TEST_F(FeedbackTest, DrivenVehicleIsLookedUpAgainOnceSwitchedOff) {
    auto& off = vehicle(t, "Parked", true, false);
    auto& a = vehicle(t, "A", false);
    auto& b = vehicle(t, "B", false);
    t.frame();
    EXPECT_TRUE(manager().myPlayer.empty()) << "a switched-off controller is not the driven vehicle";
    a.object().setActive(true);
    t.frame();
    EXPECT_EQ(manager().myPlayer.get(), &a);
    b.object().setActive(true);
    t.frame();
    EXPECT_EQ(manager().myPlayer.get(), &a) << "kept while it is driven";
    a.object().setActive(false);
    t.frame();
    EXPECT_EQ(manager().myPlayer.get(), &b) << "the vehicle was switched off";
    // One vehicle goes out and another comes in before the same frame, so a single frame must both
    // drop the old vehicle and find the new one.
    b.enabled = false;
    off.enabled = true;
    t.frame();
    EXPECT_EQ(manager().myPlayer.get(), &off) << "the controller was switched off";
    // By now A's object and B's controller are both off, so once this object is gone the look-up
    // has nothing left to find.
    t.scenes().destroy(off.object());
    t.frames(2);
    EXPECT_TRUE(manager().myPlayer.empty()) << "nothing is driven";
}

class ResetTest : public FeedbackTest {
protected:
    // The body is read through car, so car has to be declared before it. The frame lets the
    // manager find the vehicle before a test starts.
    ResetTest() : car(vehicle(t, "Car", true)), body(*car.object().find<RigidBody>()) {
        t.frame();  // the look-up
        EXPECT_EQ(manager().myPlayer.get(), &car);
    }
    void drive(Vec3 at, Vec3 velocity) {
        car.object().transform().setPosition(at);
        body.setVelocity(velocity);
        // The spin is never zero, so a reset that clears only the linear velocity is noticed.
        body.setAngularVelocity(Vec3(0.0F, 1.0F, 0.0F));
    }
    VehicleController& car;
    RigidBody& body;
};

// With no checkpoint the vehicle's own object becomes the reset point. That point moves along with
// the vehicle, so later presses find it where it already is, at (4, 0, 2) here, and only take away
// its motion.
TEST_F(ResetTest, BeforeAnyCheckpointFirstPressStoresTheVehicleThenLaterPressesStopItInPlace) {
    drive(Vec3(1.0F, 0.0F, 2.0F), Vec3(5.0F, 0.0F, 0.0F));
    manager().ResetMyCar();
    EXPECT_EQ(manager().LastCheckPoint.get(), &car.object());
    EXPECT_EQ(car.object().transform().position(), Vec3(1.0F, 0.0F, 2.0F));
    EXPECT_EQ(body.velocity(), Vec3(5.0F, 0.0F, 0.0F)) << "the first press does not touch the vehicle";

    drive(Vec3(4.0F, 0.0F, 2.0F), Vec3(3.0F, 0.0F, 0.0F));
    manager().ResetMyCar();
    EXPECT_EQ(car.object().transform().position(), Vec3(4.0F, 0.0F, 2.0F));
    EXPECT_EQ(body.velocity(), Vec3(0.0F));
    EXPECT_EQ(body.angularVelocity(), Vec3(0.0F));
}

TEST_F(ResetTest, AfterACheckpointThePressPutsTheVehicleThereAtRest) {
    SceneObject& checkpoint = t.object("CheckPoint 3");
    checkpoint.transform().setPosition(Vec3(10.0F, 0.5F, -20.0F));
    checkpoint.transform().setRotation(eulerDegrees(Vec3(0.0F, 90.0F, 0.0F)));
    manager().LastCheckPoint = checkpoint.handle();
    drive(Vec3(1.0F, 0.0F, 2.0F), Vec3(5.0F, 0.0F, 0.0F));
    manager().ResetMyCar();
    EXPECT_EQ(car.object().transform().position(), Vec3(10.0F, 0.5F, -20.0F));
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1 and not the components.
    EXPECT_NEAR(std::fabs(glm::dot(car.object().transform().rotation(), checkpoint.transform().rotation())), 1.0F,
                1e-5);
    EXPECT_EQ(body.velocity(), Vec3(0.0F));
    EXPECT_EQ(body.angularVelocity(), Vec3(0.0F));
    EXPECT_EQ(manager().LastCheckPoint.get(), &checkpoint);
}

TEST_F(ResetTest, AfterASwitchTheResetActsOnTheVehicleDrivenNow) {
    manager().ResetMyCar();  // the car's own spot is the reset point
    auto& truck = vehicle(t, "Truck", true);
    car.object().setActive(false);  // parked: the player drives the truck
    truck.object().transform().setPosition(Vec3(30.0F, 0.0F, 0.0F));
    truck.object().find<RigidBody>()->setVelocity(Vec3(2.0F, 0.0F, 0.0F));
    // No frame has run since the switch, so the press itself has to look the vehicle up again
    // before it uses the stored reset point.
    manager().ResetMyCar();
    EXPECT_EQ(manager().myPlayer.get(), &truck);
    // The old point was the parked car's object, so this counts as a first press for the truck: it
    // is stored and left untouched, and only the next press stops it.
    EXPECT_EQ(manager().LastCheckPoint.get(), &truck.object()) << "the parked car's spot is no reset point";
    EXPECT_EQ(truck.object().transform().position(), Vec3(30.0F, 0.0F, 0.0F)) << "not moved to the parked car";
    EXPECT_EQ(car.object().transform().position(), Vec3(0.0F)) << "the parked car stays";
    manager().ResetMyCar();
    EXPECT_EQ(truck.object().find<RigidBody>()->velocity(), Vec3(0.0F));
}

// With nothing to store, the reset point stays empty, so the first press with a vehicle can still
// set it.
TEST_F(FeedbackTest, ResetWithoutAVehicleMovesNothing) {
    LogLines log;
    manager().ResetMyCar();
    EXPECT_TRUE(manager().LastCheckPoint.empty());
    EXPECT_EQ(log.lines().size(), 1U);
}

TEST_F(FeedbackTest, SoundComesBackOnlyWhenTheSettingIsOn) {
    struct Case {
        const char* stored;  // nullptr: no key
        float volume;
    };
    // The stored value must match "on" exactly; "ON" in capitals leaves the output silent.
    for (const Case c : {Case{"on", 1.0F}, Case{"off", 0.0F}, Case{nullptr, 0.0F}, Case{"ON", 0.0F}}) {
        if (c.stored != nullptr) t.runtime().prefs().setString("sound", c.stored);
        manager().AudilistnerOff();
        EXPECT_EQ(t.runtime().audio().listenerVolume(), 0.0F);
        manager().AudilistnerOn();
        EXPECT_EQ(t.runtime().audio().listenerVolume(), c.volume) << (c.stored ? c.stored : "(none)");
        // The volume goes back to 1 so that the zero expected in the next round can only come from
        // AudilistnerOff.
        t.runtime().audio().setListenerVolume(1.0F);
    }
}

TEST_F(FeedbackTest, OffGamePlayHidesTheControlsAndNoRefilRestoresTheTimeScale) {
    t.runtime().time().setTimeScale(0.0F);
    manager().NoRefil();
    EXPECT_EQ(t.runtime().time().timeScale(), 1.0F);
    manager().OffGamePlay();
    EXPECT_FALSE(rig.screen->ownActive());
}

// Operations that the scene data binds or that delayed calls reach by name.
TEST(MissionOperationsTest, BoundAndDelayedOperationsAreRegistered) {
    TestEngine t(noPhysics());
    struct Case {
        const char* type;
        std::vector<const char*> operations;
    };
    // These names are looked up as strings at run time, so a renamed operation still compiles and
    // only this table shows the break.
    const Case cases[] = {
        {"GameManger_",
         {"ShowScreenText", "HideText", "HappyEmoji", "HittingSad", "ShowAddCoinCoolectable", "ShowAddGems",
          "ShowMinusCoinssPediHit", "CarACCIDENTpART", "Horn", "ResetMyCar", "OffGamePlay", "NoRefil", "AudilistnerOff",
          "AudilistnerOn"}},
        {"Check_Data", {"EnableTheObject"}},
        {"Player_Hit", {"Wait"}},
        {"CheckPoint_", {"ShowCoin"}},
        {"PlayerRotation", {"StartRotation", "StopRotation"}},
    };
    for (const Case& c : cases) {
        const TypeInfo* type = Registry::global().find(c.type);
        // This has to be an ASSERT, since the pointer is used right below.
        ASSERT_NE(type, nullptr) << c.type;
        for (const char* op : c.operations) EXPECT_NE(type->findOperation(op), nullptr) << c.type << "." << op;
    }
    // For these types only the registration is checked, which is what lets a scene file name them
    // as components.
    for (const char* name :
         {"CheckPointScript", "Arrow_", "FreeModeCoinHandler", "FreeModeHandler", "FlyingMode_",
          "FlyingModeLevelHandler", "Check_Condition", "Enable", "DaagetoThePlayer", "thirdPersontoCarController",
          "WhneFlyingMode", "Player_Data", "OnEnable_", "TEXTYOTEXT", "Player_Spawner"}) {
        EXPECT_NE(Registry::global().find(name), nullptr) << name;
    }
}

// A scene file binds the manager's operations by name, the way the gameplay scene does.
TEST(MissionOperationsTest, SceneBoundButtonsReachTheManager) {
    TestEngine t(noPhysics());
    // The button carries three calls on one click, and the last one passes an argument. Targets
    // are given as scene paths, which have to resolve to the manager that stands in the same file.
    t.writeScene("Bound", R"({"objects": [
        {"name": "Manager", "components": [{"type": "GameManger_", "GamePlayScreen": "/Controls"}]},
        {"name": "Controls"},
        {"name": "Pedestrian", "components": [{"type": "Button", "onClick": [
            {"target": "/Manager", "call": "GameManger_.ShowMinusCoinssPediHit"},
            {"target": "/Manager", "call": "GameManger_.OffGamePlay"},
            {"target": "/Manager", "call": "GameManger_.ShowScreenText", "arg": "hit"}]}]}]})");
    ASSERT_TRUE(t.loadScene("Bound"));
    Qor_SecretData::Instance().Coins(25);
    t.scenes().find("Pedestrian")->find<Button>()->click();
    // 25 less the penalty of 20 leaves 5, so the call ran exactly once.
    EXPECT_EQ(Qor_SecretData::Instance().Coins(), 5);
    EXPECT_FALSE(t.scenes().findByPath("/Controls")->ownActive());
}

}  // namespace
}  // namespace wh::test
