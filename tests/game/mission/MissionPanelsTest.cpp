// The result and pause panels of the gameplay scene: doubling the reward,
// next mission, restart, main menu, pause and resume, interstitials, the
// settings sliders and the click sound.

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "game/mission/MissionRig.h"

namespace wh::test {
namespace {

// Drives the gameplay controller through its panel actions and reads the effects back from labels,
// active flags, saved progress, ad overlays, the log and the time scale. Most tests build a bare
// rig with makeMissionRig, while the MissionSceneTest cases load a JSON scene whose buttons call
// the controller by name and which can really be reloaded. Progress is normally put into the
// Qor_SecretData singleton first, then start runs one frame, and the actions follow. Balances are
// compared as absolute numbers, so a test that does not set them relies on that singleton starting
// at zero. Delays are checked by moving time by hand with frame and advance.
void start(TestEngine& t) { t.frame(kStep); }

class MissionPanelsTest : public ::testing::Test {
protected:
    // Members are built in declaration order and destroyed in reverse, so the log exists before
    // the engine starts and outlives it. Swapping the two would leave the engine's first and last
    // lines without a collector.
    LogLines log;
    TestEngine t;
};

// ---- doubling the reward

TEST_F(MissionPanelsTest, WatchedVideoDoublesThePanelAmountsAndPaysTheRewardOnceMore) {
    makeReadyFacade(t);
    MissionRig r = makeMissionRig(t, {.missions = {{.reward = true, .coins = 100, .gems = 2}}});
    setProgress(t, {.mode = 1, .mission = 0});
    Qor_SecretData& data = Qor_SecretData::Instance();
    // Balances of 1000 and 10 keep the totals apart from the rewards: a label that reads 100 can
    // then be neither the balance nor the doubled amount.
    data.Coins(1000);
    data.Gems(10);
    start(t);
    r.controller->MissionAccomplishd();
    t.frame(kStep);
    ASSERT_TRUE(t.ads().closeOverlay());  // the completion interstitial
    advance(t, 0.5);
    // Counted after the completion steps, so that the comparison at the end covers the
    // double-reward press and nothing earlier.
    const int clicks = clickCount(t);

    r.controller->DoubleYourReward();
    t.frame(kStep);
    const auto overlay = t.ads().currentOverlay();
    // The kind of overlay is checked because completion shows an interstitial too. An ad that is
    // up but not rewarded must not pass for the video.
    ASSERT_TRUE(overlay && overlay->rewarded());
    EXPECT_EQ(data.Coins(), 1100);  // nothing until the video has been watched
    advance(t, 1.5);

    EXPECT_EQ(r.coinAmount->text, "200");
    EXPECT_EQ(r.gemAmount->text, "4");
    // The reward is paid twice, not paid as a doubled sum on top: 1000 + 100 at completion + 100
    // after the video gives 1200, and 10 + 2 + 2 gives 14 gems.
    EXPECT_EQ(data.Coins(), 1200);
    EXPECT_EQ(data.Gems(), 14);
    EXPECT_FALSE(r.doubleButton->ownActive());
    // The gold label keeps the single payment of 100. It shows neither the balance of 1200 nor the
    // 200 on the panel.
    EXPECT_EQ(r.gold->text, "100");
    // Doubling is written back into the mission entry itself, 100 to 200 and 2 to 4, so whatever
    // reads the entry afterwards sees the raised reward.
    EXPECT_EQ(r.controller->Missions[0].coinReward, 200);
    EXPECT_EQ(r.controller->Missions[0].gemReward, 4);
    EXPECT_EQ(clickCount(t), clicks);  // the double-reward button has no click sound
}

TEST_F(MissionPanelsTest, VideoNotReadyPaysNothingAndKeepsTheButtonForAnotherTry) {
    makeReadyFacade(t, false);  // no video loaded yet
    MissionRig r = makeMissionRig(t, {.missions = {{.reward = true, .coins = 100, .gems = 2}}});
    setProgress(t, {.mode = 1, .mission = 0});
    start(t);
    r.controller->MissionAccomplishd();
    Qor_SecretData& data = Qor_SecretData::Instance();
    r.controller->DoubleYourReward();
    // Two seconds is more than the 1.5 that the watched video needs in the test above, so an
    // unchanged balance means that no reward is on its way, not that it is merely late.
    advance(t, 2);
    EXPECT_EQ(data.Coins(), 100);
    EXPECT_EQ(data.Gems(), 2);
    EXPECT_TRUE(r.doubleButton->ownActive());
    EXPECT_EQ(r.coinAmount->text, "100");
    // The press started a load; the next press plays it.
    r.controller->DoubleYourReward();
    advance(t, 2);
    // The failed first press must leave nothing behind that pays later: 100 from completion and
    // 100 from this one video, not 300.
    EXPECT_EQ(data.Coins(), 200);
    EXPECT_FALSE(r.doubleButton->ownActive());
}

TEST_F(MissionPanelsTest, DoublingOutsideCareerAndFlyingDoesNothing) {
    RigOptions options;
    // Mode 2 works with entry 20, so the list needs 21 entries for that index to exist.
    options.missions.assign(21, MissionSetup{.reward = true, .coins = 100, .gems = 2});
    MissionRig r = makeMissionRig(t, options);
    setProgress(t, {.mode = 2, .mission = 20});
    start(t);
    r.controller->MissionAccomplishd();
    // Calls the payout step directly, without a video, so the mode alone decides the outcome. The
    // balance of 0 below also shows that completion paid nothing in mode 2, even though the entry
    // has a reward.
    r.controller->doubleTheReward();
    EXPECT_EQ(Qor_SecretData::Instance().Coins(), 0);
    EXPECT_EQ(r.controller->Missions[20].coinReward, 100);
    EXPECT_TRUE(r.doubleButton->ownActive());
}

TEST_F(MissionPanelsTest, DoublingAHugeRewardStopsAtTheLimits) {
    // Twice 1500000000 is 3000000000, which is above INT_MAX (2147483647). The panel amount and
    // the balance both reach that sum, the balance as 0 + 1500000000 + 1500000000, and each must
    // stop at the limit because signed overflow is undefined in C++.
    MissionRig r = makeMissionRig(t, {.missions = {{.reward = true, .coins = 1500000000, .gems = 1500000000}}});
    setProgress(t, {.mode = 1, .mission = 0});
    start(t);
    r.controller->MissionAccomplishd();
    r.controller->doubleTheReward();
    Qor_SecretData& data = Qor_SecretData::Instance();
    EXPECT_EQ(r.coinAmount->text, "2147483647");
    EXPECT_EQ(r.gemAmount->text, "2147483647");
    EXPECT_EQ(data.Coins(), INT_MAX);
    EXPECT_EQ(data.Gems(), INT_MAX);
}

TEST_F(MissionPanelsTest, VideoThatEndsAfterTheSceneClosedStillPaysTheReward) {
    makeReadyFacade(t);
    MissionRig r = makeMissionRig(t, {.missions = {{.reward = true, .coins = 100, .gems = 2}}});
    setProgress(t, {.mode = 1, .mission = 0});
    start(t);
    r.controller->MissionAccomplishd();
    t.frame(kStep);
    ASSERT_TRUE(t.ads().closeOverlay());
    advance(t, 0.5);
    r.controller->DoubleYourReward();
    t.frame(kStep);
    // The scene goes away while the video is still running. From here on the test reads just the
    // saved data and the log, because the rig's objects belonged to the destroyed root.
    t.scenes().destroy(*r.root);
    advance(t, 2);
    EXPECT_EQ(Qor_SecretData::Instance().Coins(), 200);
    EXPECT_EQ(Qor_SecretData::Instance().Gems(), 4);
    // The late payout must also leave a trace: at least one error line has to say that the scene
    // was already closed when the reward arrived.
    EXPECT_GE(log.errorsContaining("after its scene closed"), 1);
}

// ---- next mission

struct NextCase {
    const char* name;
    int mode;
    int level;  // "Level" or "LevelFlying" for the mode
    int mission;
    int playable;  // MissionCanPlay or FlyingMissionPlay
    int low;       // the next mission lies in low..high
    int high;
};

TEST(MissionPanelsTables, NextMissionStepsOnWhileMissionsAreLockedAndIsRandomOtherwise) {
    const NextCase cases[] = {
        {"career in order", 1, 3, 1, 10, 2, 2},
        {"career from the last mission", 1, 9, 9, 10, 0, 8},
        {"career all open", 1, 10, 3, 10, 0, 8},
        {"a single mission: the range is empty", 1, 1, 0, 1, 0, 0},
        {"no missions", 1, 1, 0, 0, 0, 0},
        {"flying in order", 3, 2, 0, 4, 1, 1},
        {"flying all open", 3, 4, 1, 4, 0, 2},
        {"free roaming replays entry 20", 2, 1, 20, 10, 20, 20},
        {"no mode keeps the mission", 0, 1, 5, 10, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestEngine e;
        RigOptions options;
        // Sized for the highest indices in the table: free roaming uses entry 20, while the flying
        // rows stay within 0..2.
        options.missions.assign(21, MissionSetup{});
        options.flying.assign(5, MissionSetup{});
        // The playable count of the row goes to the list its mode uses, and the other list gets a
        // fixed 5. Modes 0 and 2 fill the career count although their expected result is simply
        // the mission they started with.
        options.missionCanPlay = c.mode == 3 ? 5 : c.playable;
        options.flyingMissionPlay = c.mode == 3 ? c.playable : 5;
        MissionRig r = makeMissionRig(e, options);
        setProgress(e, {.mode = c.mode, .mission = c.mission, .level = c.level, .levelFlying = c.level});
        start(e);
        r.controller->NextBtn();
        const int next = Qor_SecretData::Instance().CurrentMission;
        EXPECT_GE(next, c.low);
        EXPECT_LE(next, c.high);
        EXPECT_TRUE(r.loading->ownActive());
        // The press changes the mission at once but only queues the departure. This checks the
        // queued call without waiting for it, since the bare rig has no scene file to reload.
        EXPECT_TRUE(r.controller->hasCallPending("LoadingScreenFalse"));
    }
}

// With every mission open the choice is uniform over all but the last, so
// it is not simply the next one.
TEST_F(MissionPanelsTest, RandomNextMissionCoversTheRangeButNeverTheLastMission) {
    setProgress(t, {.mode = 1, .level = 10});
    std::set<int> drawn;
    for (int k = 0; k < 60; ++k) {
        // Each draw needs a new controller, because one that has accepted NextBtn ignores further
        // presses while it is leaving. The current mission is also put back to 3, so that every
        // draw starts from the same state.
        SceneObject& o = t.object("Controller" + std::to_string(k));
        auto& c = o.addComponent<Qor_GameHandler>();
        c.MissionCanPlay = 10;
        Qor_SecretData::Instance().CurrentMission = 3;
        c.NextBtn();
        drawn.insert(Qor_SecretData::Instance().CurrentMission);
    }
    // A std::set is ordered, so its first and last elements are the lowest and highest mission
    // drawn, and checking those two bounds them all.
    EXPECT_GE(*drawn.begin(), 0);
    EXPECT_LE(*drawn.rbegin(), 8);
    // Stepping in order would give the single value 4. Sixty uniform draws from nine missions stay
    // within three values with a chance of about 2 in 10 to the power 27, so a random failure here
    // is not a practical concern.
    EXPECT_GT(drawn.size(), 3U);
}

TEST_F(MissionPanelsTest, SecondPressWhileLeavingDoesNotStepTheMissionAgain) {
    MissionRig r = makeMissionRig(t, {.missions = {{}, {}, {}}, .missionCanPlay = 3});
    setProgress(t, {.mode = 1, .mission = 0, .level = 1});
    start(t);
    r.controller->NextBtn();
    r.controller->NextBtn();
    r.controller->restart();
    // Only the first press counts: 0 becomes 1, and neither the second NextBtn nor the restart
    // moves it. The log line names NextBtn, so the ignored restart does not add to the count of
    // one below.
    EXPECT_EQ(Qor_SecretData::Instance().CurrentMission, 1);
    EXPECT_EQ(log.count("Qor_GameHandler: NextBtn ignored; the scene is already being left"), 1);
}

// ---- scene reloads, against a scene file

// A gameplay scene with two vehicles and three missions, its panels and the
// buttons that call the panel actions.
constexpr const char* kGamePlayScene = R"({"objects": [
  {"name": "Vehicle0", "active": false},
  {"name": "Vehicle1", "active": false},
  {"name": "Mission0", "active": false},
  {"name": "Mission1", "active": false},
  {"name": "Mission2", "active": false},
  {"name": "Spawn0"}, {"name": "Spawn1"}, {"name": "Spawn2"},
  {"name": "Canvas", "children": [
    {"name": "Pause", "components": [{"type": "Button", "onClick": [{"target": "/Controller", "call": "Qor_GameHandler.gamePause"}]}]},
    {"name": "PauseMenu", "active": false, "children": [
      {"name": "Resume", "components": [{"type": "Button", "onClick": [{"target": "/Controller", "call": "Qor_GameHandler.resume"}]}]},
      {"name": "Restart", "components": [{"type": "Button", "onClick": [{"target": "/Controller", "call": "Qor_GameHandler.restart"}]}]},
      {"name": "Menu", "components": [{"type": "Button", "onClick": [{"target": "/Controller", "call": "Qor_GameHandler.Go_GameMenu"}]}]},
      {"name": "Graphic", "components": [{"type": "Slider", "minValue": 0, "maxValue": 2, "wholeNumbers": false,
        "onValueChanged": [{"target": "/Controller", "call": "Qor_GameHandler.Graphics"}]}]},
      {"name": "Sound", "components": [{"type": "Slider", "minValue": 0, "maxValue": 1, "wholeNumbers": false,
        "onValueChanged": [{"target": "/Controller", "call": "Qor_GameHandler.Btn_Sound"}]}]},
      {"name": "GameSound", "components": [{"type": "Slider", "minValue": 0, "maxValue": 1, "wholeNumbers": false,
        "onValueChanged": [{"target": "/Controller", "call": "Qor_GameHandler.Btn_Sound"}]}]}]},
    {"name": "MissionAccomplishText"},
    {"name": "MissionAccomplish", "active": false, "children": [
      {"name": "Coins", "children": [{"name": "Amount", "components": [{"type": "Label"}]}]},
      {"name": "Gems", "children": [{"name": "Amount", "components": [{"type": "Label"}]}]},
      {"name": "Double", "components": [{"type": "Button", "onClick": [{"target": "/Controller", "call": "Qor_GameHandler.DoubleYourReward"}]}]},
      {"name": "Next", "components": [{"type": "Button", "onClick": [{"target": "/Controller", "call": "Qor_GameHandler.NextBtn"}]}]}]},
    {"name": "MissionLoseText"},
    {"name": "MissionLose", "active": false},
    {"name": "LoadingScreen", "active": false},
    {"name": "Timer", "children": [{"name": "Text", "components": [{"type": "Label"}]}]},
    {"name": "Objective", "active": false, "children": [{"name": "Text", "components": [{"type": "Label"}]}]},
    {"name": "Gold", "components": [{"type": "Label"}]},
    {"name": "Times", "components": [{"type": "Label"}]},
    {"name": "FreeRoaming"},
    {"name": "CoinBar"}]},
  {"name": "Controller", "components": [{"type": "Qor_GameHandler",
    "BackScene": "Qor_SelectLevel", "GameMenu": "Qor_Menu",
    "players": ["/Vehicle0", "/Vehicle1"], "MissionCanPlay": 3, "FlyingMissionPlay": 0,
    "Missions": [
      {"MissionObject": "/Mission0", "PlayerSpawnPoint": "/Spawn0", "Objectives": "Reach the docks", "isTimeBased": true,
       "Minutes": 2, "Seconds": 0, "isRewardBase": true, "coinReward": 100, "gemReward": 2},
      {"MissionObject": "/Mission1", "PlayerSpawnPoint": "/Spawn1", "Objectives": "", "isTimeBased": false,
       "Minutes": 0, "Seconds": 0, "isRewardBase": false, "coinReward": 0, "gemReward": 0},
      {"MissionObject": "/Mission2", "PlayerSpawnPoint": "/Spawn2"}],
    "MissionsFlying": [],
    "Game_Elements": {
      "gameCompleteRewardCoinsObj": "/Canvas/MissionAccomplish/Coins",
      "gameCompleteRewardGemsObj": "/Canvas/MissionAccomplish/Gems",
      "MissionAccomplishGem": "/Canvas/MissionAccomplish/Gems/Amount",
      "MissionAccomplishReward": "/Canvas/MissionAccomplish/Coins/Amount",
      "MissionLoseText": "/Canvas/MissionLoseText",
      "MissionLose": "/Canvas/MissionLose",
      "MissionAccomplishText": "/Canvas/MissionAccomplishText",
      "MissionAccomplish": "/Canvas/MissionAccomplish",
      "DoubleYourReward": "/Canvas/MissionAccomplish/Double",
      "PauseMenu": "/Canvas/PauseMenu",
      "LoadingScreen": "/Canvas/LoadingScreen",
      "Timer": "/Canvas/Timer",
      "Timer_txt": "/Canvas/Timer/Text",
      "objectivePanel": "/Canvas/Objective",
      "objectiveText": "/Canvas/Objective/Text"},
    "MissionStartEvent": [], "MissionLoseEvent": [], "MissionAccomplishEvent": [],
    "Gold": "/Canvas/Gold", "times": "/Canvas/Times",
    "minutes": 0, "seconds": 0, "time": "", "isTimerEnabled": false, "TimerPaused": false, "MissionTime": 0,
    "Text": "/Canvas/FreeRoaming", "CoinBar": "/Canvas/CoinBar", "x": 20, "com_": false,
    "Graphic": "/Canvas/PauseMenu/Graphic", "Button_Sound": "/Canvas/PauseMenu/Sound",
    "Gameplay_Sound": "/Canvas/PauseMenu/GameSound"}]}
]})";

// Runs the panels in a scene loaded from JSON, so button targets, call names and element paths are
// tested together with the controller. The scene has three missions: mission 0 is timed at two
// minutes and pays 100 coins and 2 gems, mission 1 is untimed and unpaid, and mission 2 gives
// little more than its objects.
class MissionSceneTest : public MissionPanelsTest {
protected:
    // Scene files and progress must be in place before loadScene, since the controller picks its
    // mission from that progress when it starts. A failed ASSERT in here makes GoogleTest skip the
    // test body, so the tests may use first without checking it.
    void SetUp() override {
        t.writeScene("GamePlay", kGamePlayScene);
        t.writeScene("Qor_Menu", R"({"objects": [{"name": "MenuMarker"}]})");
        sound = makeSoundHandler(t);
        makeReadyFacade(t);
        setProgress(t, {.mode = 1, .mission = 0, .level = 1});
        ASSERT_TRUE(t.loadScene("GamePlay"));
        start(t);
        ASSERT_NE(controller(), nullptr);
        first = controller();
    }
    // Looks the controller up anew on each call, so after a reload it gives the new scene's
    // controller, not the one the test began with.
    Qor_GameHandler* controller() { return Qor_GameHandler::instance.get(); }
    SceneObject* find(const std::string& path) { return t.scenes().findByPath(path); }
    void click(const std::string& path) {
        SceneObject* o = find(path);
        // In a helper, a failed ASSERT returns from the helper alone. The calling test is marked
        // as failed but runs on, and the path in the message tells which button was missing.
        ASSERT_NE(o, nullptr) << path;
        o->find<Button>()->click();
    }
    // Closes the interstitial that a pause or completion brought up.
    void closeAd() {
        // One frame has to run between the request and the close, so that the interstitial can
        // come up.
        t.frame(kStep);
        ASSERT_TRUE(t.ads().closeOverlay());
    }

    SoundRig sound;
    // The controller of the first load, kept to detect a reload by comparing pointers. Once the
    // scene has been reloaded it must only be compared, not dereferenced.
    Qor_GameHandler* first = nullptr;
};

TEST_F(MissionSceneTest, AuthoredSceneSetsUpTheCurrentMission) {
    EXPECT_EQ(t.scenes().activeSceneName(), "GamePlay");
    EXPECT_TRUE(find("/Vehicle0")->ownActive());
    EXPECT_TRUE(find("/Mission0")->ownActive());
    // A null result means the object is gone, not just inactive: inactive objects such as the
    // loading screen can still be found by path. Missions that were not chosen are thus removed
    // from the scene.
    EXPECT_EQ(find("/Mission1"), nullptr);
    EXPECT_EQ(find("/Canvas/Objective/Text")->find<Label>()->text, "Reach the docks");
    // The mission starts at 02:00, and the first frame has already taken a fraction of a second.
    // The display rounds down, so anything just under 120 seconds reads 01:59.
    EXPECT_EQ(find("/Canvas/Timer/Text")->find<Label>()->text, "01:59");
}

TEST_F(MissionSceneTest, NextMissionReloadsTheSceneAfterSevenSecondsWithTheNextMission) {
    first->MissionAccomplishd();
    closeAd();
    // Completion has moved the progress to 2, still below the MissionCanPlay of 3. The press
    // therefore steps in order from 0 to 1; at 3 it would draw at random and the checks below
    // would not hold.
    ASSERT_EQ(Qor_SecretData::Instance().Mission(), 2);
    const int clicks = clickCount(t);
    click("/Canvas/MissionAccomplish/Next");
    EXPECT_EQ(clickCount(t), clicks + 1);
    EXPECT_EQ(Qor_SecretData::Instance().CurrentMission, 1);
    EXPECT_TRUE(find("/Canvas/LoadingScreen")->ownActive());
    // The two steps bracket the seven-second delay: at 6.75 seconds the old controller must still
    // be there, and at 7.75 seconds it must have been replaced.
    advance(t, 6.75);
    EXPECT_EQ(controller(), first);  // not yet
    EXPECT_TRUE(find("/Canvas/LoadingScreen")->ownActive());
    advance(t, 1);
    ASSERT_NE(controller(), first);
    EXPECT_EQ(t.scenes().activeSceneName(), "GamePlay");
    EXPECT_TRUE(find("/Mission1")->ownActive());
    EXPECT_EQ(find("/Mission0"), nullptr);
    EXPECT_FALSE(find("/Canvas/Timer")->ownActive());  // mission 1 is untimed
    EXPECT_FALSE(find("/Canvas/LoadingScreen")->ownActive());
}

TEST_F(MissionSceneTest, PauseStopsTheTimerAndResumeGoesOnWhereItStopped) {
    Label* timer = find("/Canvas/Timer/Text")->find<Label>();
    advance(t, 3);
    ASSERT_EQ(timer->text, "01:56");
    // Runs twice to show that a resume leaves nothing behind: the second pause must again log its
    // event, bring up its own interstitial and stop the timer.
    for (int pause = 1; pause <= 2; ++pause) {
        SCOPED_TRACE(pause);
        const int clicks = clickCount(t);
        click("/Canvas/Pause");
        EXPECT_EQ(t.eventCount("Level pause"), pause);
        EXPECT_TRUE(log.isError("analytics event \"Level pause\" logged"));
        EXPECT_FLOAT_EQ(t.runtime().time().timeScale(), 0.0F);
        EXPECT_TRUE(find("/Canvas/PauseMenu")->ownActive());
        closeAd();  // one interstitial per pause
        // Read after closeAd, whose frame has already run, so the ten seconds that follow are the
        // only time that could change the text.
        const std::string shown = timer->text;
        advance(t, 10);
        EXPECT_EQ(timer->text, shown);
        click("/Canvas/PauseMenu/Resume");
        EXPECT_EQ(clickCount(t), clicks + 2);
        EXPECT_FLOAT_EQ(t.runtime().time().timeScale(), 1.0F);
        EXPECT_FALSE(find("/Canvas/PauseMenu")->ownActive());
        advance(t, 1);
        EXPECT_NE(timer->text, shown);
        advance(t, 1);  // let the facade load the next interstitial
    }
    // Only unpaused time counts: 3 seconds before the loop and 2 in each of the two rounds make 7,
    // so just under 113 seconds are left, shown as 01:52. The two pauses of 10 seconds do not
    // appear.
    EXPECT_EQ(timer->text, "01:52");
}

TEST_F(MissionSceneTest, RestartAfterPauseReloadsTheSameMissionWithTheTimeScaleAtOne) {
    click("/Canvas/Pause");
    closeAd();
    click("/Canvas/PauseMenu/Restart");
    // The scale must return to one at the press, not at the reload. The delayed reload waits in
    // scaled time, so at a scale of zero its seven seconds would never pass.
    EXPECT_FLOAT_EQ(t.runtime().time().timeScale(), 1.0F);
    EXPECT_TRUE(find("/Canvas/LoadingScreen")->ownActive());
    advance(t, 6.75);
    EXPECT_EQ(controller(), first);
    advance(t, 1);
    ASSERT_NE(controller(), first);
    EXPECT_EQ(Qor_SecretData::Instance().CurrentMission, 0);
    EXPECT_TRUE(find("/Mission0")->ownActive());
    EXPECT_FALSE(find("/Canvas/PauseMenu")->ownActive());
    EXPECT_EQ(find("/Canvas/Timer/Text")->find<Label>()->text, "01:59");
}

TEST_F(MissionSceneTest, NextMissionPressedWhilePausedWaitsForTheGameToGoOn) {
    first->MissionAccomplishd();
    closeAd();
    advance(t, 0.5);  // the facade loads the next interstitial
    first->gamePause();
    closeAd();
    // Unlike restart, NextBtn leaves the time scale alone. The reload delay stands still through
    // the 20 seconds of pause and needs its full seven seconds after resume, which the 7.5 below
    // cover.
    first->NextBtn();
    advance(t, 20);
    EXPECT_EQ(controller(), first);
    first->resume();
    advance(t, 7.5);
    EXPECT_NE(controller(), first);
}

TEST_F(MissionSceneTest, MenuButtonLoadsTheMenuSceneAtOnceWithoutChangingTheTimeScale) {
    click("/Canvas/Pause");
    closeAd();
    const int clicks = clickCount(t);
    click("/Canvas/PauseMenu/Menu");
    EXPECT_EQ(clickCount(t), clicks + 1);
    EXPECT_TRUE(find("/Canvas/LoadingScreen")->ownActive());
    // Three frames are enough even with the time scale at zero, so this path does not use the
    // scaled delay that next mission and restart wait for.
    t.frames(3, kStep);
    EXPECT_EQ(t.scenes().activeSceneName(), "Qor_Menu");
    EXPECT_FLOAT_EQ(t.runtime().time().timeScale(), 0.0F);  // the menu's own start-up sets it
    EXPECT_NE(t.scenes().find("MenuMarker"), nullptr);
}

TEST_F(MissionSceneTest, DoubleRewardButtonOfTheSceneDoublesOnce) {
    first->MissionAccomplishd();
    closeAd();
    advance(t, 0.5);
    click("/Canvas/MissionAccomplish/Double");
    advance(t, 2);
    EXPECT_EQ(find("/Canvas/MissionAccomplish/Coins/Amount")->find<Label>()->text, "200");
    EXPECT_EQ(find("/Canvas/MissionAccomplish/Gems/Amount")->find<Label>()->text, "4");
    // As in the bare rig, the gold label stays at the single payment of 100 while the balance
    // reaches 100 + 100 = 200.
    EXPECT_EQ(find("/Canvas/Gold")->find<Label>()->text, "100");
    EXPECT_FALSE(find("/Canvas/MissionAccomplish/Double")->ownActive());
    EXPECT_EQ(Qor_SecretData::Instance().Coins(), 200);
    EXPECT_EQ(Qor_SecretData::Instance().Gems(), 4);
}

// ---- sliders

struct GraphicsCase {
    float value;
    int quality;  // the level after the change; 4 is the level before
};

TEST_F(MissionSceneTest, GraphicsSliderPicksQualityOneToThreeAndIgnoresOtherValues) {
    const GraphicsCase cases[] = {{0.0F, 1}, {1.0F, 2}, {2.0F, 3}, {0.5F, 4}, {1.5F, 4}};
    click("/Canvas/Pause");
    Slider* slider = find("/Canvas/PauseMenu/Graphic")->find<Slider>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Level 4 is outside the 1 to 3 that the slider can pick, so a value that is ignored shows
        // as an untouched 4. It is set again for each case, because the case before may have
        // changed it.
        t.runtime().graphics().setQualityLevel(4);
        // Moves the slider silently to a different value first, so that the next line is a real
        // change and its callback runs. Without this, a case equal to the value already held might
        // not notify.
        slider->setValueWithoutNotify(c.value == 0.0F ? 2.0F : 0.0F);
        slider->setValue(c.value);
        EXPECT_EQ(t.runtime().graphics().qualityLevel(), c.quality);
    }
}

struct SoundCase {
    float first;
    float second;
    float volume;  // 0.3 is the volume before
};

// The first slider decides when it stands at exactly 0 or 1. Otherwise the second one does, under
// the same condition, and if both lie in between the volume stays as it was. So 0 and 1 give 0,
// 0.5 and 1 give 1, and 0.5 twice keeps 0.3.
TEST_F(MissionSceneTest, SoundSlidersSetTheListenerVolumeFirstSliderFirst) {
    const SoundCase cases[] = {
        {0.0F, 1.0F, 0.0F}, {1.0F, 0.0F, 1.0F}, {0.5F, 1.0F, 1.0F}, {0.5F, 0.0F, 0.0F}, {0.5F, 0.5F, 0.3F}};
    Slider* soundSlider = find("/Canvas/PauseMenu/Sound")->find<Slider>();
    Slider* gameSoundSlider = find("/Canvas/PauseMenu/GameSound")->find<Slider>();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second));
        // Both values are set without callbacks, so Btn_Sound runs once, with the complete pair in
        // place. A notifying change would run it on a half-set pair.
        soundSlider->setValueWithoutNotify(c.first);
        gameSoundSlider->setValueWithoutNotify(c.second);
        t.runtime().audio().setListenerVolume(0.3F);
        controller()->Btn_Sound();
        EXPECT_FLOAT_EQ(t.runtime().audio().listenerVolume(), c.volume);
    }
}

// ---- interstitial buttons and the click sound

TEST_F(MissionPanelsTest, InterstitialButtonShowsOneAndTheOtherTwoDoNothing) {
    makeReadyFacade(t);
    MissionRig r = makeMissionRig(t);
    start(t);
    // The two actions that show nothing go first, while no overlay is up. After
    // ShowInterstitialAds an overlay would be there and their lack of effect could not be seen.
    r.controller->ShowInterstitialAdsP();
    r.controller->ShowAd();
    t.frame(kStep);
    EXPECT_FALSE(t.ads().currentOverlay().has_value());
    r.controller->ShowInterstitialAds();
    t.frame(kStep);
    EXPECT_TRUE(interstitialUp(t));
}

// Pairs a controller action, held as a member function pointer so that one loop can call them all,
// with the clicks it should play when a sound handler exists.
struct ClickCase {
    const char* name;
    void (Qor_GameHandler::*action)();
    int clicks;
};

TEST(MissionPanelsTables, PanelButtonsPlayTheClickSoundWhenTheSoundHandlerExists) {
    const ClickCase cases[] = {
        {"NextBtn", &Qor_GameHandler::NextBtn, 1},
        {"restart", &Qor_GameHandler::restart, 1},
        {"Go_GameMenu", &Qor_GameHandler::Go_GameMenu, 1},
        {"gamePause", &Qor_GameHandler::gamePause, 1},
        {"gamePauseP", &Qor_GameHandler::gamePauseP, 1},
        {"resume", &Qor_GameHandler::resume, 1},
        {"DoubleYourReward", &Qor_GameHandler::DoubleYourReward, 0},
        {"ShowInterstitialAds", &Qor_GameHandler::ShowInterstitialAds, 0},
    };
    for (const auto& c : cases) {
        for (bool withHandler : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (withHandler ? " with" : " without") + " sound handler");
            // Every combination gets its own engine, because actions such as NextBtn, restart and
            // gamePause leave the controller or the time scale in a state that would affect the
            // next case.
            TestEngine e;
            if (withHandler) makeSoundHandler(e);
            makeReadyFacade(e);
            MissionRig r = makeMissionRig(e, {.missions = {{.reward = true, .coins = 10}}});
            setProgress(e, {.mode = 1, .mission = 0});
            start(e);
            const int before = clickCount(e);
            (r.controller->*c.action)();
            // Without a handler the expected count is zero for each action, and the call itself
            // must still run through without one.
            EXPECT_EQ(clickCount(e) - before, withHandler ? c.clicks : 0);
        }
    }
}

TEST_F(MissionPanelsTest, PauseWithoutSoundHandlerOrFacadeStillPauses) {
    MissionRig r = makeMissionRig(t);
    start(t);
    // Neither a sound handler nor an ad facade has been made, so this shows that the time scale,
    // the pause menu and the analytics event depend on neither of them.
    r.controller->gamePauseP();
    EXPECT_FLOAT_EQ(t.runtime().time().timeScale(), 0.0F);
    EXPECT_TRUE(r.pauseMenu->ownActive());
    EXPECT_EQ(t.eventCount("Level pause"), 1);
    r.controller->resume();
    EXPECT_FLOAT_EQ(t.runtime().time().timeScale(), 1.0F);
    EXPECT_FALSE(r.pauseMenu->ownActive());
}

}  // namespace
}  // namespace wh::test
