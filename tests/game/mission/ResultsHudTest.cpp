// The mission HUD and result panels on the real gameplay scenes: the
// objective folding into its strip and back, the counters' totals, the
// best time kept and beaten, the stars from a time against a par, the
// panel's rows closing up, and the confetti's reduced motion.
#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/Engine.h"
#include "engine/store/Store.h"
#include "engine/vehicle/InputLayer.h"
#include "game/mission/Qor_GameHandler.h"
#include "game/mission/hud/CounterTotal.h"
#include "game/mission/hud/ObjectiveFold.h"
#include "game/mission/modes/CheckPoint_.h"
#include "game/mission/results/Confetti.h"
#include "game/mission/results/MissionRating.h"
#include "game/mission/results/MissionResult.h"
#include "game/mission/results/PanelRows.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/ui.h"
#include "support/Files.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

// With a par of 60, three stars reach up to and including 60.0, two up to and including 90.0, one
// and a half times the par, and any slower time still earns one. A par of zero or less means there
// is nothing to measure against, so even a fast run gets no stars.
TEST(MissionRatingTest, StarsFromTheTimeAgainstThePar) {
    struct Case {
        double seconds;
        double par;
        int stars;
    };
    const Case cases[] = {
        {30.0, 60.0, 3},  {60.0, 60.0, 3},  {60.01, 60.0, 2}, {90.0, 60.0, 2},
        {90.01, 60.0, 1}, {600.0, 60.0, 1}, {10.0, 0.0, 0},   {10.0, -5.0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(starsFor(c.seconds, c.par), c.stars) << c.seconds << " against " << c.par;
}

// Times are whole hundredths of a second: 6540 is 65.40 s and reads 1:05.40. Minutes are not
// padded and do not roll over into hours, and a negative time reads as zero.
TEST(MissionRatingTest, TimesReadAsMinutesSecondsAndHundredths) {
    EXPECT_EQ(raceTimeText(0), "0:00.00");
    EXPECT_EQ(raceTimeText(6540), "1:05.40");
    EXPECT_EQ(raceTimeText(5999), "0:59.99");
    EXPECT_EQ(raceTimeText(60000), "10:00.00");
    EXPECT_EQ(raceTimeText(-3), "0:00.00");
    // Career and flying missions have separate prefixes, so mission 0 of one cannot overwrite
    // mission 0 of the other. Free roaming and negative indices get no key.
    EXPECT_EQ(bestTimeKey(PlayMode::Career, 3), "BestTime3");
    EXPECT_EQ(bestTimeKey(PlayMode::Flying, 0), "BestTimeFlying0");
    EXPECT_EQ(bestTimeKey(PlayMode::FreeRoaming, 20), "");
    EXPECT_EQ(bestTimeKey(PlayMode::Career, -1), "");
}

// The limit counts the dots too. "Follow the arrow through the checkpoints" is 40 characters, 43
// with dots; adding " and" would make 47, over the limit of 46.
TEST(ObjectiveFoldTest, OneLineCutsAtAWordWithDots) {
    EXPECT_EQ(ObjectiveFold::oneLine("Jump both ramps.", 46), "Jump both ramps.");
    EXPECT_EQ(ObjectiveFold::oneLine("Follow the arrow through the checkpoints and round the old town", 46),
              "Follow the arrow through the checkpoints...");
    // Up to "the" it is 32 characters, 35 with dots; the next word would pass 36.
    EXPECT_EQ(ObjectiveFold::oneLine("Coin rush round the offices: the clock, is running!", 36),
              "Coin rush round the offices: the...");
    // With no space to cut at, the word itself is cut: seven letters and three dots make 10.
    EXPECT_EQ(ObjectiveFold::oneLine("Supercalifragilistic", 10), "Superca...");
    EXPECT_LE(ObjectiveFold::oneLine(std::string(200, 'a'), 46).size(), 46U);
}

// Each test gets an engine of its own, since GoogleTest builds the fixture anew, and enters the
// game by way of the splash scene. A test then calls start, which may be repeated to play several
// scenes on the same store.
class ResultsHudTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running.
        ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
        t.frame();
    }
    // Mode, vehicle and mission are set before the scene loads, so they are in place when its
    // controller starts up in the frame that follows. The assertions here return only from this
    // helper; a caller that must not go on has to ask HasFatalFailure itself.
    void start(const char* scene, int mode, int mission) {
        t.store().setInt("Mode", mode);
        // Mode 3 is the flying mode and is played with vehicle 4; the others use vehicle 0.
        t.store().setInt("selectedPlayer", mode == 3 ? 4 : 0);
        Qor_SecretData::Instance().CurrentMission = mission;
        ASSERT_TRUE(t.loadScene(scene)) << scene;
        t.frame();
        ASSERT_TRUE(Qor_GameHandler::instance);
    }
    SceneObject& at(const std::string& path) {
        SceneObject* o = t.scenes().findByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    std::string text(const std::string& path) { return at(path).find<Label>()->text; }
    // Completes the mission after seconds of play; what the panel shows.
    MissionResult& completeAfter(double seconds) {
        t.runFor(seconds);
        Qor_GameHandler::instance.get()->MissionAccomplishd();
        // Gives the components two frames to react to the completion before the panel is read. The
        // result returned belongs to the scene now loaded, so copy what you need before the next
        // start.
        t.frames(2);
        return *at("/GameController").find<MissionResult>();
    }

    TestEngine t{withRealContent()};
};

TEST_F(ResultsHudTest, TheObjectiveShowsInFullThenFoldsAndUnfoldsOnATapOrAStage) {
    start("GamePlay", 1, 0);
    ObjectiveFold& fold = *at("/Canvas/HUD/Objective").find<ObjectiveFold>();
    // Together with the 0.4 s below this brackets the fold: still open at about 5.8 s, folded by
    // about 6.2 s.
    t.runFor(5.8);
    EXPECT_FALSE(fold.folded());
    EXPECT_TRUE(at("/Canvas/HUD/Objective/Text").live());
    EXPECT_TRUE(at("/Canvas/HUD/Objective/Guide/Hint").live());
    EXPECT_FALSE(at("/Canvas/HUD/Objective/Strip").live());
    t.runFor(0.4);
    ASSERT_TRUE(fold.folded());
    EXPECT_FALSE(at("/Canvas/HUD/Objective/Text").live());
    EXPECT_FALSE(at("/Canvas/HUD/Objective/Guide/Hint").live());
    EXPECT_TRUE(at("/Canvas/HUD/Objective").live()) << "the panel stays as the controller left it";
    EXPECT_EQ(text("/Canvas/HUD/Objective/Strip/Label"), "Follow the arrow through the checkpoints...");
    // The objective text is untouched.
    EXPECT_EQ(text("/Canvas/HUD/Objective/Text"), Qor_GameHandler::instance.get()->Missions[0].Objectives);

    // A tap opens the panel and starts the wait again, so it takes another 6.2 s to be surely
    // folded.
    at("/Canvas/HUD/Objective/Strip").find<Button>()->click();
    t.frame();
    EXPECT_FALSE(fold.folded());
    EXPECT_TRUE(at("/Canvas/HUD/Objective/Text").live());
    t.runFor(6.2);
    EXPECT_TRUE(fold.folded());

    // Its key does what the tap does, once a press: held on, the panel folds again.
    InputLayer& keys = t.engine().controls().input();
    keys.setKey(Control::Objective, true);
    t.frame();
    EXPECT_FALSE(fold.folded());
    t.runFor(6.2);
    EXPECT_TRUE(fold.folded()) << "a held key is one press";
    // The key has to be up for a frame before a second press counts as new.
    keys.setKey(Control::Objective, false);
    t.frame();
    keys.setKey(Control::Objective, true);
    t.frame();
    EXPECT_FALSE(fold.folded());
    keys.setKey(Control::Objective, false);
    // Lets the panel fold again with the key released, so that the unfolding checked below can
    // come only from the stage.
    t.runFor(6.2);

    CheckPoint_::instance.get()->ShowCoin();
    t.frame();
    EXPECT_FALSE(fold.folded()) << "a stage passed shows the objective again";
}

// The total is the text behind the counter, slash included, and it is blank where a mission has
// nothing to count. Career scenes show it on the stages counter, flying ones on the coin bar: four
// rings and a door make "/5".
TEST_F(ResultsHudTest, CountersShowTheirTotalWhereTheMissionHasOne) {
    struct Case {
        const char* scene;
        int mode;
        int mission;
        const char* total;
        const char* path;
    };
    const Case cases[] = {
        {"GamePlay", 1, 0, "/3", "/Canvas/HUD/Stages/Total"},     // two checkpoints and the goal
        {"GamePlay", 1, 1, "/1", "/Canvas/HUD/Stages/Total"},     // coin boxes are no stages
        {"GamePlay", 1, 4, "", "/Canvas/HUD/Stages/Total"},       // a fire to put out: no stages
        {"GamePlay", 2, 20, "", "/Canvas/HUD/Stages/Total"},      // free roaming
        {"FlyingMode", 3, 0, "/5", "/Canvas/HUD/CoinBar/Total"},  // four rings and the hangar door
        {"FlyingMode", 3, 9, "/8", "/Canvas/HUD/CoinBar/Total"},
    };
    for (const Case& c : cases) {
        // Each case replaces the scene of the one before, so a total left over from an earlier
        // mission would show up here.
        start(c.scene, c.mode, c.mission);
        t.frame();
        EXPECT_EQ(text(c.path), c.total) << c.scene << " mission " << c.mission;
    }
}

// The last stage passed ends the mission: the objective does not spread out
// behind the completion panel, and stays folded while the panel shows.
TEST_F(ResultsHudTest, TheObjectiveStaysFoldedOnceTheMissionIsDecided) {
    start("GamePlay", 1, 0);
    ObjectiveFold& fold = *at("/Canvas/HUD/Objective").find<ObjectiveFold>();
    // One second is far short of the six after which the panel folds by itself, so the fold seen
    // below is caused by the completion.
    t.runFor(1.0);
    ASSERT_FALSE(fold.folded());
    Qor_GameHandler::instance.get()->MissionAccomplishd();
    t.frame();
    EXPECT_TRUE(fold.folded()) << "folded at once, before the panel comes up";
    // The same call unfolds the panel while a mission is still running.
    CheckPoint_::instance.get()->ShowCoin();
    // Three seconds bring the completion panel up, yet are too short for the automatic fold to
    // hide a wrong unfolding.
    t.runFor(3.0);
    EXPECT_TRUE(fold.folded()) << "the goal's stage does not unfold it";
    EXPECT_TRUE(at("/Canvas/MissionComplete").live());
}

// Three runs of the same mission share one store: 40 s sets the record, 80 s must leave it alone
// and 20 s must replace it. The star counts hold for a par from about 54 s to just under 80 s;
// changing the mission's par beyond that breaks them.
TEST_F(ResultsHudTest, TheBestTimeIsKeptAndOnlyAFasterRunReplacesIt) {
    start("GamePlay", 1, 0);
    MissionResult& first = completeAfter(40.0);
    // Copied, because the scene that owns this result is replaced by the next start.
    const int firstTime = first.hundredths();
    // Play time is made of whole frames, hence a tolerance of 10 hundredths, a tenth of a second,
    // around 40 s.
    EXPECT_NEAR(firstTime, 4000, 10);
    EXPECT_EQ(t.store().getInt("BestTime0", 0), firstTime);
    EXPECT_EQ(text("/Canvas/MissionComplete/Window/Times/Time"), raceTimeText(firstTime));
    EXPECT_EQ(text("/Canvas/MissionComplete/Window/Times/Best"), raceTimeText(firstTime));
    // Reads the badge's own flag, so a hidden parent cannot make the check pass by accident.
    EXPECT_FALSE(at("/Canvas/MissionComplete/Window/Stars/NewBest").ownActive()) << "a first run beats nothing";
    EXPECT_EQ(first.stars(), 3);

    start("GamePlay", 1, 0);
    MissionResult& slower = completeAfter(80.0);
    EXPECT_EQ(t.store().getInt("BestTime0", 0), firstTime);
    EXPECT_EQ(text("/Canvas/MissionComplete/Window/Times/Best"), raceTimeText(firstTime));
    EXPECT_FALSE(at("/Canvas/MissionComplete/Window/Stars/NewBest").ownActive());
    EXPECT_EQ(slower.stars(), 2);

    start("GamePlay", 1, 0);
    MissionResult& faster = completeAfter(20.0);
    EXPECT_LT(faster.hundredths(), firstTime);
    EXPECT_EQ(t.store().getInt("BestTime0", 0), faster.hundredths());
    EXPECT_TRUE(at("/Canvas/MissionComplete/Window/Stars/NewBest").live());
    // Another mission keeps its own.
    EXPECT_FALSE(t.store().hasKey("BestTime1"));
}

TEST_F(ResultsHudTest, AFailedMissionKeepsNoTime) {
    start("GamePlay", 1, 2);  // timed
    // Nobody completes the mission, and 200 s is longer than its time limit, so the clock decides
    // it.
    t.runFor(200.0);
    EXPECT_EQ(Qor_GameHandler::instance.get()->outcome(), Qor_GameHandler::Outcome::Failed);
    EXPECT_FALSE(t.store().hasKey("BestTime2"));
}

// Pars are matched to missions by index, so both lists must have the same length. A mission added
// without a par fails here.
TEST_F(ResultsHudTest, EveryMissionOfBothScenesHasAPar) {
    start("GamePlay", 1, 0);
    const auto& career = at("/GameController").find<MissionResult>()->Pars;
    ASSERT_EQ(career.size(), Qor_GameHandler::instance.get()->Missions.size());
    // Only indices 0 to 19 need a par; 20 is used for free roaming, which keeps no best time.
    for (std::size_t i = 0; i < 20; ++i) EXPECT_GT(career[i], 0.0F) << "career mission " << i;
    start("FlyingMode", 3, 0);
    const auto& flying = at("/GameController").find<MissionResult>()->Pars;
    const auto& courses = Qor_GameHandler::instance.get()->MissionsFlying;
    ASSERT_EQ(flying.size(), courses.size());
    for (std::size_t i = 0; i < courses.size(); ++i) {
        // The limit in seconds: 1 minute and 30 seconds make 90.
        const float limit = static_cast<float>(courses[i].Minutes * 60 + courses[i].Seconds);
        EXPECT_GT(flying[i], 0.0F);
        // A par at or above the limit would give three stars to every run that finishes in time.
        // Untimed courses have no limit to compare with.
        if (courses[i].isTimeBased) {
            EXPECT_LT(flying[i], limit) << "course " << i << ": three stars within the time";
        }
    }
}

// With the gems row off, the next row must sit directly below the coins row. Switching the row on
// again must then make the panel taller by exactly that row, 50 high, and one gap of 10, so 60 in
// all.
TEST_F(ResultsHudTest, TheCompletionPanelClosesUpARowThatIsSwitchedOff) {
    start("GamePlay", 1, 0);  // pays coins, no gems
    completeAfter(10.0);
    const float gap = 10.0F;
    const UiRect& coins = *at("/Canvas/MissionComplete/Window/CoinsLine").find<UiRect>();
    EXPECT_FALSE(at("/Canvas/MissionComplete/Window/GemsLine").ownActive());
    const UiRect& next = *at("/Canvas/MissionComplete/Window/DoubleReward").find<UiRect>();
    // y grows upwards: the top edge of the lower row lies one gap below the bottom edge of the
    // coins row.
    EXPECT_FLOAT_EQ(next.offsetMax.y, coins.offsetMin.y - gap);
    const float withoutGems = at("/Canvas/MissionComplete/Window").find<PanelRows>()->height();
    at("/Canvas/MissionComplete/Window/GemsLine").setActive(true);
    // The rows are laid out again during a frame, so the new height can be read only after one.
    t.frame();
    EXPECT_FLOAT_EQ(at("/Canvas/MissionComplete/Window").find<PanelRows>()->height(), withoutGems + 50.0F + gap);
}

TEST_F(ResultsHudTest, ConfettiFallAndSpinUnlessMotionIsReduced) {
    for (const bool reduced : {false, true}) {
        // Set before the scene loads, so the confetti run under this setting from the start.
        t.store().setInt("ReducedMotion", reduced ? 1 : 0);
        start("GamePlay", 1, 0);
        completeAfter(1.0);
        const Confetti& confetti = *at("/Canvas/MissionComplete/Confetti").find<Confetti>();
        ASSERT_FALSE(confetti.slips().empty());
        // A copy on purpose: a reference could follow the slips as they move, and the comparison
        // would find no change.
        const auto before = confetti.slips();
        t.frames(30);
        const auto& after = confetti.slips();
        int fell = 0;
        int turned = 0;
        for (std::size_t i = 0; i < before.size(); ++i) {
            fell += after[i].at.y < before[i].at.y ? 1 : 0;
            // A slip counts once whether its spin, its flip or both changed, so the sum can be
            // compared with the number of slips.
            turned += after[i].spin != before[i].spin || after[i].flip != before[i].flip ? 1 : 0;
        }
        const int all = static_cast<int>(before.size());
        // All or none: a single slip that hangs still, or one that moves under reduced motion,
        // fails the test.
        EXPECT_EQ(fell, reduced ? 0 : all) << "reduced " << reduced;
        EXPECT_EQ(turned, reduced ? 0 : all) << "reduced " << reduced;
        // Reduced motion stops the movement, not the drawing: there is still one stroke per slip.
        EXPECT_EQ(at("/Canvas/MissionComplete/Confetti").find<Sketch>()->strokes.size(), before.size());
    }
}

// The picture follows the mission being loaded, not the one just played. Restarting career mission
// 3 shows picture 3, while going on from mission 0 shows picture 1. Free roaming has one picture
// without a number.
TEST_F(ResultsHudTest, TheLoadingScreenShowsTheStartOfTheMissionItLeadsTo) {
    struct Case {
        const char* scene;
        int mode;
        int mission;
        bool next;
        const char* picture;
    };
    const Case kCases[] = {
        {"GamePlay", 1, 3, false, "mission-career-3"},
        {"GamePlay", 1, 0, true, "mission-career-1"},
        {"GamePlay", 2, 20, false, "mission-free"},
        {"FlyingMode", 3, 2, false, "mission-flying-2"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.picture);
        start(c.scene, c.mode, c.mission);
        // An assertion that fails inside start returns only from start, so stop here before the
        // handler is dereferenced.
        if (HasFatalFailure()) return;
        Qor_GameHandler& handler = *Qor_GameHandler::instance.get();
        // The next button is pressed from a completed mission; a restart needs no completion
        // first.
        if (c.next) {
            completeAfter(1.0);
            handler.NextBtn();
        } else {
            handler.restart();
        }
        t.frame();
        const std::string again = "/Canvas/Loading/Pictures/Again";
        EXPECT_TRUE(at(again).live());
        EXPECT_EQ(at(again).find<Image>()->picture, c.picture);
        EXPECT_FALSE(at("/Canvas/Loading/Pictures/Menu").live()) << "the menu's street is for the way to the menu";
    }
}

}  // namespace
}  // namespace wh::test
