// Stored values out of range, met by the real scenes. Each reaches the
// behaviour below without a crash, and the stored value is never rewritten
// by merely being read:
//
// | stored value               | where it is read        | behaviour                                      |
// |----------------------------|-------------------------|------------------------------------------------|
// | "selectedPlayer" 99 or -1  | gameplay start          | an error line names the index and the list; no |
// |                            |                         | vehicle is activated, the scene plays on       |
// | "Mode" 7, 0 or -1          | gameplay start          | no vehicle and no mission set up, no timer;    |
// |                            |                         | the scene plays on (nothing is logged)         |
// | "Level" -5                 | level selection         | read as 1 with an error line: level 1 is open, |
// |                            |                         | the others locked; the stored value is kept    |
// | "coins" 2147483647         | mission reward, free    | the balance stays at 2147483647 (no wrap); the |
// |                            | coins, doubled reward   | reward label still shows the amount earned     |
// | "Ok" -1                    | menu and gameplay start | the control type stays as it was; "Ok" is kept |

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Fingerprint.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/store/Store.h"
#include "game/frontend/Qor_Menu.h"
#include "game/levels/Qor_LevelSelection.h"
#include "game/mission/Qor_GameHandler.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/runtime.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "proof/GameProcess.h"
#include "support/LogLines.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

// The timing of the doubled-reward test rests on these ad settings: a video of length 0.5 is over
// well within the 2 seconds that test runs after it appears.
TestEngineOptions realScenes() {
    TestEngineOptions o;
    o.realContent = true;
    o.ads = "fill=1,latency=0,length=0.5,fail-open=0";
    return o;
}

// Each test calls lacks() first and skips if it returns true, then writes its hostile values to
// the store, then calls start() or startMission(). The values have to be stored before the scene
// loads, because the scenes read them as they start.
class HostileValuesTest : public ::testing::Test {
protected:
    // The scenes are the game's content, which a checkout may not have yet.
    bool lacks(std::initializer_list<const char*> scenes) {
        // Stops at the first scene not found and keeps its name in `lacking`, which the caller
        // prints in its skip message.
        for (const char* s : scenes) {
            if (!t.engine().tree().sceneExists(s)) {
                lacking = s;
                return true;
            }
        }
        return false;
    }
    // The start-up objects of the splash scene first, as in a real run.
    void start(const std::string& scene) {
        // A failed ASSERT returns only from this helper, not from the test that called it. Callers
        // therefore wrap the call in ASSERT_NO_FATAL_FAILURE, without which they would go on with
        // the wrong scene or a null instance.
        ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
        t.frame();
        ASSERT_TRUE(t.loadScene(scene));
        t.frames(30);
        // Checked after the 30 frames, so a scene that hands over to another one by itself in that
        // time fails here too.
        ASSERT_EQ(t.scenes().activeSceneName(), scene);
    }
    void startMission(int mode, int mission) {
        // Mode and mission are set before start(), since gameplay picks its set-up from them while
        // loading; set afterwards they would come too late for this run.
        t.store().setInt("Mode", mode);
        Qor_SecretData::Instance().CurrentMission = mission;
        start("GamePlay");
        // activeVehicles() and the tests dereference this instance without a check of their own,
        // so they may only be used once startMission() has passed.
        ASSERT_NE(Qor_GameHandler::instance.get(), nullptr);
    }
    int activeVehicles() {
        int n = 0;
        // Entries of the list may be null; the && tests the pointer first, so a null one counts as
        // 0 and is never dereferenced.
        for (const auto& v : Qor_GameHandler::instance->players) n += v.get() != nullptr && v->ownActive() ? 1 : 0;
        return n;
    }

    // Declared before the engine on purpose to be kept so: members are built in this order and
    // destroyed in reverse, so the log collector exists before the engine starts and outlives it.
    LogLines log;
    TestEngine t{realScenes()};
    std::string lacking;
};

class StoredVehicleTest : public HostileValuesTest, public ::testing::WithParamInterface<int> {};

TEST_P(StoredVehicleTest, OutsideTheListActivatesNoVehicleAndSaysWhy) {
    if (lacks({"Qor_SplashScene", "GamePlay"})) GTEST_SKIP() << lacking << " is not in the content yet";
    // GetParam() is the index under test; mode 1 and mission 0 below are ordinary values, so the
    // vehicle index is the only thing out of range.
    t.store().setInt("selectedPlayer", GetParam());
    ASSERT_NO_FATAL_FAILURE(startMission(1, 0));
    EXPECT_EQ(activeVehicles(), 0);
    // Exactly one line is expected after the 30 frames of start(), so an error repeated every
    // frame would fail. The text includes the length of the real vehicle list: adding or removing
    // a vehicle means changing the 7 here and in the values below.
    EXPECT_EQ(log.countStartingWith("Qor_GameHandler: the stored vehicle index " + std::to_string(GetParam()) +
                                    " is outside players (7 entries)"),
              1);
    t.frames(120);
    EXPECT_EQ(t.scenes().activeSceneName(), "GamePlay");
    // The default of 0 is none of the tested values, so a key that had been erased could not pass
    // as a kept one.
    EXPECT_EQ(t.store().getInt("selectedPlayer", 0), GetParam());
}
// With 7 entries the valid indexes are 0 to 6, so 7 is the first one past the end; -1 lies just
// below the start, and INT_MAX is the largest value an int holds.
INSTANTIATE_TEST_SUITE_P(Proof, StoredVehicleTest, ::testing::Values(99, -1, 7, INT_MAX));

// The counterpart of the test above: it shows that activeVehicles() does see a vehicle when the
// index is valid, so the count of 0 there means something.
TEST_F(HostileValuesTest, ASelectedPlayerInRangeIsTheOnlyVehicle) {
    if (lacks({"Qor_SplashScene", "GamePlay"})) GTEST_SKIP() << lacking << " is not in the content yet";
    t.store().setInt("selectedPlayer", 3);
    ASSERT_NO_FATAL_FAILURE(startMission(1, 0));
    // An ASSERT on the count comes first; the next line then shows that the single active vehicle
    // is the one at the stored index and not a fallback.
    ASSERT_EQ(activeVehicles(), 1);
    EXPECT_TRUE(Qor_GameHandler::instance->players[3]->ownActive());
}

class StoredModeTest : public HostileValuesTest, public ::testing::WithParamInterface<int> {};

TEST_P(StoredModeTest, AnUnknownModeSetsUpNothingAndPlaysOn) {
    if (lacks({"Qor_SplashScene", "GamePlay"})) GTEST_SKIP() << lacking << " is not in the content yet";
    ASSERT_NO_FATAL_FAILURE(startMission(GetParam(), 0));
    EXPECT_EQ(activeVehicles(), 0);
    EXPECT_EQ(Qor_GameHandler::instance->outcome(), Qor_GameHandler::Outcome::Playing);
    // Taken after the scene has started, so the later comparison covers just the five seconds of
    // play: nothing may be paid or charged in them.
    const int coins = t.store().getInt("coins", 0);
    t.runFor(5.0);
    EXPECT_EQ(t.scenes().activeSceneName(), "GamePlay");
    EXPECT_EQ(Qor_GameHandler::instance->outcome(), Qor_GameHandler::Outcome::Playing) << "no timer ran out";
    EXPECT_EQ(t.store().getInt("coins", 0), coins);
    EXPECT_EQ(t.store().getInt("Mode", 0), GetParam());
}
// One value above the known modes, and zero and a negative one below mode 1, which the other tests
// use for a normal mission.
INSTANTIATE_TEST_SUITE_P(Proof, StoredModeTest, ::testing::Values(7, 0, -1));

TEST_F(HostileValuesTest, ANegativeLevelStillOpensTheFirstLevel) {
    if (lacks({"Qor_SplashScene", "Qor_SelectLevel"})) GTEST_SKIP() << lacking << " is not in the content yet";
    t.store().setInt("Level", -5);
    ASSERT_NO_FATAL_FAILURE(start("Qor_SelectLevel"));
    Qor_LevelSelection* screen = Qor_LevelSelection::instance.get();
    ASSERT_NE(screen, nullptr);
    // The number of level buttons in the real scene; the loop below relies on it to cover all the
    // levels, so it changes along with the content.
    ASSERT_EQ(screen->LevelsBtn.size(), 20U);
    for (std::size_t k = 0; k < screen->LevelsBtn.size(); ++k) {
        ASSERT_NE(screen->LevelsBtn[k].get(), nullptr);
        // One comparison covers both sides: for k = 0 the button must be interactable, for k = 1
        // to 19 it must not be.
        EXPECT_EQ(screen->LevelsBtn[k]->interactable, k == 0) << screen->LevelsBtn[k]->object().path();
    }
    // The screen treats -5 as level 1 for display only; the correction must not be written back.
    EXPECT_EQ(t.store().getInt("Level", 0), -5);
}

TEST_F(HostileValuesTest, CoinsAtTheLimitStayThereThroughEveryReward) {
    if (lacks({"Qor_SplashScene", "GamePlay"})) GTEST_SKIP() << lacking << " is not in the content yet";
    constexpr int kMax = INT_MAX;
    t.store().setInt("coins", kMax);
    t.store().setInt("selectedPlayer", 0);
    ASSERT_NO_FATAL_FAILURE(startMission(1, 0));
    Qor_GameHandler& game = *Qor_GameHandler::instance;
    ASSERT_GE(game.Missions.size(), 1U);
    // A reward of 0 would leave the balance at the limit whatever the addition does, and the
    // checks below would prove nothing.
    ASSERT_GT(game.Missions[0].coinReward, 0) << "the first mission pays coins";
    // Completes the mission directly instead of driving it. This has to come before
    // DoubleYourReward(), which doubles the reward of a completed mission.
    game.MissionAccomplishd();
    t.frames(5);
    EXPECT_EQ(game.outcome(), Qor_GameHandler::Outcome::Completed);
    EXPECT_EQ(t.store().getInt("coins", 0), kMax);
    // The label is optional in the scene, so it is checked only where present. It shows the full
    // reward even though the balance could not grow.
    if (const Label* reward = game.Game_Elements.MissionAccomplishReward.get()) {
        EXPECT_EQ(reward->text, std::to_string(game.Missions[0].coinReward));
    }

    // The doubled reward through a rewarded video.
    for (int i = 0; i < 60 && !t.ads().currentOverlay(); ++i) {
        // Asks again every tenth frame, at i = 0, 10, 20, 30, 40 and 50, so at most six times in
        // 60 frames. The loop ends as soon as an overlay shows, so no further request is made
        // while a video is up.
        if (i % 10 == 0) game.DoubleYourReward();
        t.frame();
    }
    // Without a video no second reward would be paid, and the unchanged balance below would pass
    // for the wrong reason.
    ASSERT_TRUE(t.ads().currentOverlay().has_value()) << "a rewarded video for the doubled reward";
    t.runFor(2.0);
    EXPECT_EQ(t.store().getInt("coins", 0), kMax);
    EXPECT_GE(t.store().getInt("coins", 0), 0) << "no wrap to a negative balance";
}

TEST_F(HostileValuesTest, FreeCoinsAtTheLimitStayThere) {
    if (lacks({"Qor_SplashScene", "Qor_Menu"})) GTEST_SKIP() << lacking << " is not in the content yet";
    // Starts 50 below the limit, so the balance must move up to the limit and stop, not merely
    // stay put. The durability scenario counts 100 coins for this call: 2147483597 + 100 would be
    // 2147483697, which is 50 too many for an int.
    t.store().setInt("coins", INT_MAX - 50);
    ASSERT_NO_FATAL_FAILURE(start("Qor_Menu"));
    Qor_Menu* menu = Qor_Menu::instance.get();
    ASSERT_NE(menu, nullptr);
    menu->coins();
    EXPECT_EQ(t.store().getInt("coins", 0), INT_MAX);
    // The label is read one frame after the call, which gives the top bar a chance to show the new
    // balance.
    t.frame();
    const SceneObject* shown = t.scenes().findByPath("/Canvas/TopBar/Coins/Value");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->find<Label>()->text, std::to_string(INT_MAX));
}

TEST_F(HostileValuesTest, ANegativeControlChoiceChangesNothingAndIsKept) {
    if (lacks({"Qor_SplashScene", "Qor_Menu", "GamePlay"})) GTEST_SKIP() << lacking << " is not in the content yet";
    t.store().setInt("Ok", -1);
    // Read before any scene is loaded, so it is the control type the engine starts with; both
    // scenes are compared with this one value.
    const ControlType before = t.runtime().vehicles().controlType();
    ASSERT_NO_FATAL_FAILURE(start("Qor_Menu"));
    EXPECT_EQ(t.runtime().vehicles().controlType(), before);
    t.store().setInt("selectedPlayer", 0);
    // Goes through the splash scene a second time in the same engine, so \"Ok\" is met again at
    // gameplay start after the menu has already read it.
    ASSERT_NO_FATAL_FAILURE(startMission(1, 0));
    EXPECT_EQ(t.runtime().vehicles().controlType(), before);
    EXPECT_EQ(t.store().getInt("Ok", 0), -1);
}

// The same values all at once through the real binary, from the splash to a
// completed mission: the run ends normally.
TEST(HostileValuesRunTest, TheGamePlaysThroughEveryScreenWithAllOfThem) {
    // No engine runs in this process, so the scene files are looked up on disk instead of through
    // the scene tree as in lacks().
    for (const char* scene : {"Qor_Menu", "Qor_PlayerSelection", "Qor_SelectLevel", "GamePlay"}) {
        if (!std::filesystem::exists(realContent() / "scenes" / (std::string(scene) + ".json"))) {
            GTEST_SKIP() << scene << " is not in the content yet";
        }
    }
    ProofFolder root("wh-hostile");
    GameRunOptions o;
    // The script name \"-\" makes the binary read its script from standard input, which runGame()
    // fills from o.input.
    o.args = {"--headless",
              "--content",
              realContent().string(),
              "--save-dir",
              (root / "save").string(),
              "--ads",
              "latency=0,length=0.5",
              "--script",
              "-"};
    // GamePlay is loaded twice: first with mode 7, which sets up no mission, then with mode 1, so
    // that there is a mission to complete. Mode is left out of the final expectations because the
    // script itself changes it.
    o.input =
        "set-int selectedPlayer 99\nset-int Mode 7\nset-int Level -5\nset-int coins 2147483647\nset-int Ok -1\n"
        "load Qor_Menu\nwait 1\nload Qor_PlayerSelection\nwait 1\nload Qor_SelectLevel\nwait 1\n"
        "set Qor_SecretData.CurrentMission 0\nload GamePlay\nwait 2\nset-int Mode 1\nload GamePlay\nwait 1\n"
        "call Qor_GameHandler MissionAccomplishd\nwait 1\n"
        "expect-int coins 2147483647\nexpect-int selectedPlayer 99\nexpect-int Level -5\nexpect-int Ok -1\n";
    const GameRun run = runGame(o);
    ASSERT_TRUE(run.exited) << run.describe() << "\n" << run.err.substr(0, 4000);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    // The count matches the four expect-int lines of the script, so a run that stopped early
    // cannot pass; adding an expectation means raising the number here.
    EXPECT_NE(run.out.find("4 passed, 0 failed"), std::string::npos) << run.out;
}

// Files from outside that are not what they should be: each is refused with a
// message before any work that could recurse or allocate, and the run exits 1.
TEST(HostileFileTest, AFolderALongNameAndADeepReplayAreRefusedWithExit1) {
    const ProofFolder root("wh-hostile-file");
    // 300 characters is more than the 255 that common file systems allow for one name, so the name
    // itself is refused, whether or not such a file exists.
    const std::string longName = (root / std::string(300, 'a')).string();
    const std::string scene(300, 's');
    // The value of \"format\" is 100,000 arrays, one inside the other, with every bracket closed:
    // well-formed JSON that a recursive parser could exhaust its stack on.
    std::string nested =
        "{\"kind\":\"wheelhouse replay\",\"format\":" + std::string(100'000, '[') + std::string(100'000, ']') + "}";
    // The checksum is computed over the very text it follows, so the replay is refused for its
    // nesting and not for a checksum that does not match.
    writeFile(root / "deep.replay", nested + "\nchecksum " + Fingerprint::of(nested) + "\n");
    writeFile(root / "load.txt", "load " + scene + "\n");
    const std::string save = (root / "save").string();
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each message is searched for as a substring, so it holds only the fixed part of the text and
    // leaves out the path before it.
    const Case cases[] = {
        {{"--headless", "--replay", root.path().string()}, " is a folder; give a file"},
        {{"save", "import", root.path().string(), "--save-dir", save}, " is a folder; give a file"},
        {{"--headless", "--replay", longName}, "the name is too long for this system"},
        {{"save", "import", longName, "--save-dir", save}, "the name is too long for this system"},
        {{"--headless", "--script", longName}, "the name is too long for this system"},
        {{"--headless", "--scene", scene, "--frames", "2"}, "could not be loaded"},
        {{"--headless", "--script", (root / "load.txt").string()}, "0 passed, 1 failed"},
        {{"--headless", "--replay", (root / "deep.replay").string()}, "it nests deeper than any replay does"},
    };
    for (const Case& c : cases) {
        // Reads args[1] and args[2], so each case needs at least three arguments. The cut at 60
        // characters keeps the 300-character names out of the trace.
        SCOPED_TRACE(c.args[1] + " " + c.args[2].substr(0, 60));
        GameRunOptions o;
        o.args = c.args;
        // The \"save import\" cases already carry their own --save-dir; the others get it here, so
        // that no run touches a save folder outside this test's own.
        if (c.args[0] == "--headless") o.args.insert(o.args.end(), {"--save-dir", save});
        const GameRun run = runGame(o);
        // A crash also fails here: a run ended by a signal has exited == false, so it cannot be
        // taken for an orderly refusal.
        EXPECT_TRUE(run.exited && run.exitCode == 1) << run.describe() << "\n" << run.err.substr(0, 2000);
        EXPECT_NE((run.out + run.err).find(c.message), std::string::npos) << run.out << run.err.substr(0, 2000);
    }
}

// The command line refuses what it cannot run, and a run whose dump is lost fails.
TEST(HostileCommandLineTest, RefusesNonFiniteSecondsAFolderAsScriptAndALostDump) {
    const ProofFolder root("wh-commandline");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Several values sit one step past a limit: 2147483648 frames is INT_MAX + 1, and seed
    // 4294967296 is one above the largest 32-bit unsigned number. 1e308 is a finite double and
    // must still be refused, and \"1280x720junk\" must not be accepted for its valid beginning.
    const Case cases[] = {
        {{"--after", "nan", "--screenshot", (root / "x.png").string()}, "\"nan\" is not a number of seconds"},
        {{"--after", "inf", "--screenshot", (root / "x.png").string()}, "\"inf\" is not a number of seconds"},
        {{"--after", "1e308", "--screenshot", (root / "x.png").string()}, "\"1e308\" is not a number of seconds"},
        {{"--frames", "2147483648"}, "--frames: \"2147483648\" is not a number of frames from 0 to 2147483647"},
        {{"--frames", "1e99"}, "--frames: \"1e99\" is not a number of frames"},
        {{"--frames", "nan"}, "--frames: \"nan\" is not a number of frames"},
        {{"--seed", "-1"}, "--seed: \"-1\" is not a seed from 0 to 4294967295"},
        {{"--seed", "4294967296"}, "--seed: \"4294967296\" is not a seed"},
        {{"--dpi", "nan"}, "--dpi: \"nan\" is not a density from 0 to 2000"},
        {{"--dpi", "inf"}, "--dpi: \"inf\" is not a density"},
        {{"--replay", (root / "r").string(), "--watch-from", "1e12"}, "--watch-from: \"1e12\" is not a frame number"},
        {{"--safe-area", "nan,0,0,0"}, "--safe-area: \"nan,0,0,0\" is not four edges"},
        {{"--safe-area", "0,0,inf,0"}, "--safe-area: \"0,0,inf,0\" is not four edges"},
        {{"--safe-area", "0,0,0,1e30"}, "--safe-area: \"0,0,0,1e30\" is not four edges"},
        {{"--size", "99999999999x720"}, "--size: \"99999999999x720\" is not a size"},
        {{"--size", "1280x720junk"}, "--size: \"1280x720junk\" is not a size"},
        {{"--log-level", "loud"}, "--log-level: \"loud\" is not a log level; give error, info or off"},
        {{"--headless", "--script", root.path().string()}, " is a folder; give a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        GameRunOptions o;
        o.args = c.args;
        const GameRun run = runGame(o);
        // Arguments refused on the command line exit with 2. The one case starting with --headless
        // has valid options but a script that cannot be read, and exits with 1.
        EXPECT_TRUE(run.exited && run.exitCode == (c.args[0] == "--headless" ? 1 : 2)) << run.describe();
        EXPECT_NE((run.out + run.err).find(c.message), std::string::npos) << run.out << run.err;
    }
    GameRunOptions dump;
    dump.args = {"--headless", "--save-dir", (root / "save").string(), "--script", "-"};
    // The folder \"missing\" is never created, so the dump file cannot be opened. The script has
    // no other step, so exit code 1 can only come from the lost dump.
    dump.input = "dump " + (root / "missing" / "state.json").string() + "\n";
    const GameRun run = runGame(dump);
    EXPECT_TRUE(run.exited && run.exitCode == 1) << run.describe() << "\n" << run.out;
    EXPECT_NE(run.out.find("cannot write the state dump"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace wh::test
