// The mission controller: start-up, modes, timer, completion, rewards,
// progress, and the faults it must not have (one outcome per scene load,
// indexes outside the lists, balances at the 32-bit limits).

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "game/mission/MissionRig.h"

namespace wh::test {
namespace {

// The timer checks compare colours exactly with these two values. The cases below expect red from
// 15 displayed seconds downwards and white before that.
constexpr Color kRed{1.0F, 0.0F, 0.0F, 1.0F};
constexpr Color kWhite{1.0F, 1.0F, 1.0F, 1.0F};

// Members are built in declaration order and destroyed in reverse, so the log exists before the
// engine starts and outlives it. Keep this order: swapping the two would leave the engine's
// construction and teardown outside the log's lifetime.
class MissionControllerTest : public ::testing::Test {
protected:
    LogLines log;
    TestEngine t;
};

// Runs the controller's start-up (its first frame).
void start(TestEngine& t) { t.frame(kStep); }

// Positions go through float arithmetic, so two points count as equal when they lie less than
// 0.0001 units apart.
bool near(Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-4F; }

// ---- start-up

TEST_F(MissionControllerTest, StartUpRestoresTimeAndAudioSwitchesMusicAppliesControlsAndAsksForTheBanner) {
    // The sound handler gets its own frame before the mission rig exists. This makes the menu
    // music really active first, so the later check proves a switch from one track to the other
    // and not just a default state.
    SoundRig sound = makeSoundHandler(t);
    makeReadyFacade(t, false);
    t.frame(kStep);  // the sound handler starts the menu music
    ASSERT_TRUE(sound.menuMusic->ownActive());
    MissionRig r = makeMissionRig(t);
    setProgress(t, {.mode = 1, .mission = 1});
    t.runtime().prefs().setInt(Qor_GameHandler::kControlKey, 1);
    // Time scale, listener pause and com_ are all set to the opposite of what start-up must leave
    // behind. If start-up skipped one of them, the matching expectation below would fail instead
    // of passing on a default.
    t.runtime().time().setTimeScale(0.0F);
    t.runtime().audio().setListenerPaused(true);
    r.controller->com_ = true;

    start(t);

    EXPECT_FLOAT_EQ(t.runtime().time().timeScale(), 1.0F);
    EXPECT_FALSE(t.runtime().audio().listenerPaused());
    EXPECT_TRUE(sound.playMusic->ownActive());
    EXPECT_FALSE(sound.menuMusic->ownActive());
    EXPECT_EQ(t.runtime().vehicles().controlType(), ControlType::SteeringWheel);
    EXPECT_EQ(t.runtime().prefs().getInt("Ok"), 1);
    EXPECT_FALSE(r.controller->com_);
    EXPECT_EQ(log.count("Text Lost"), 1);
    EXPECT_FALSE(r.text->ownActive());
    EXPECT_EQ(Qor_GameHandler::instance.get(), r.controller);
    t.frame(kStep);  // the banner's load answers
    const auto banners = t.ads().visibleBanners();
    ASSERT_EQ(banners.size(), 1U);
    EXPECT_EQ(banners[0].anchor, AdAnchor::Top);
}

// Neither a sound handler nor a facade is created here. The mission must still get its vehicle,
// content, timer and objective, so start-up may not depend on those two being present.
TEST_F(MissionControllerTest, StartUpWithoutSoundHandlerOrFacadeStillSetsUpTheMission) {
    MissionRig r = makeMissionRig(t, {.missions = {{}, {.timed = true, .minutes = 1, .objective = "Go"}, {}}});
    setProgress(t, {.mode = 1, .mission = 1, .vehicle = 1});
    start(t);
    EXPECT_TRUE(r.vehicles[1]->ownActive());
    EXPECT_TRUE(r.content[1]->ownActive());
    // One minute is 60 seconds, and the first tick already runs during start-up, so the display
    // begins at 59 and not at 01:00.
    EXPECT_EQ(r.timerText->text, "00:59");
    EXPECT_TRUE(r.objectivePanel->ownActive());
}

// The start event comes after the objective and before the flying coin-bar
// rule and the first timer tick.
TEST_F(MissionControllerTest, MissionStartEventFiresBetweenTheObjectiveAndTheCoinBarRule) {
    MissionRig r = makeMissionRig(t, {.flying = {{.timed = true, .minutes = 1, .objective = "Fly"}}});
    // Flying progress 1 is odd, which makes the coin-bar rule show the bar. Hiding the bar on the
    // next line makes the rule's effect visible as a change from false to true around the event.
    setProgress(t, {.mode = 3, .mission = 0, .levelFlying = 1});
    r.coinBar->setActive(false);
    // Each default is the opposite of, or differs from, the value expected inside the listener, so
    // a field that was not really captured cannot pass by accident.
    struct Seen {
        bool objective = false;
        bool coinBar = true;
        std::string timer = "unset";
    };
    // Stays empty until the listener runs, which separates an event that did not fire from one
    // that fired at the wrong moment.
    std::optional<Seen> seen;
    r.controller->MissionStartEvent.addListener([&] {
        seen = Seen{r.objectivePanel->ownActive(), r.coinBar->ownActive(), r.timerText->text};
    });
    start(t);
    ASSERT_TRUE(seen.has_value());
    EXPECT_TRUE(seen->objective);
    EXPECT_FALSE(seen->coinBar);
    EXPECT_EQ(seen->timer, "");
    EXPECT_TRUE(r.coinBar->ownActive());
    EXPECT_EQ(r.timerText->text, "00:59");
}

struct ControlCase {
    int choice;
    std::optional<ControlType> type;  // empty: untouched
};

TEST_F(MissionControllerTest, ControllerSelectsAndStoresOnlyTheTwoKnownChoices) {
    const ControlCase cases[] = {
        {2, ControlType::Buttons}, {1, ControlType::SteeringWheel}, {0, {}}, {3, {}}, {-1, {}}};
    MissionRig r = makeMissionRig(t);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        // Start from the opposite of what the case expects, so a change shows.
        const ControlType before = c.type == ControlType::Buttons ? ControlType::SteeringWheel : ControlType::Buttons;
        t.runtime().vehicles().setControlType(before);
        // 7 matches none of the choices tried, so any write to the stored preference shows, and an
        // ignored choice must leave it at 7.
        t.runtime().prefs().setInt("Ok", 7);
        r.controller->Controller(c.choice);
        // For an ignored choice the type is empty. An empty optional compares unequal to Buttons,
        // so the control type was set to Buttons above, and value_or expects exactly that to
        // remain.
        EXPECT_EQ(t.runtime().vehicles().controlType(), c.type.value_or(before));
        EXPECT_EQ(t.runtime().prefs().getInt("Ok"), c.type ? c.choice : 7);
    }
}

// ---- modes

struct ModeCase {
    const char* name;
    int mode;  // 0: no "Mode" key
    int mission;
    int vehicle;
    bool vehicleSet;          // the chosen vehicle is activated and placed
    Vec3 place;               // where it ends up
    // Checked through the position the vehicle had at the moment of activation: the spawn point
    // when it is placed first, the authored position when it is activated first.
    bool placedBeforeActive;  // career places first, the others activate first
    bool careerPruned;        // the other career missions are destroyed
    bool flyingPruned;        // the other flying missions are destroyed
    // Whether the countdown runs after start-up: both the enabled flag and the pending GameTimer
    // call must agree with it.
    bool ticking;
    bool objective;
    bool textShown;
};

class MissionModeTest : public MissionControllerTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(MissionModeTest, SetsUpVehicleContentTimerAndObjectiveByMode) {
    const ModeCase& c = GetParam();
    RigOptions options;
    // 21 records are needed because free roaming uses entry 20, the last valid index of this list.
    // Career and flying records carry different objective texts, so the text check also tells
    // which list was read.
    options.missions.assign(21, MissionSetup{.timed = true, .minutes = 1, .objective = "Career"});
    options.flying.assign(3, MissionSetup{.timed = true, .minutes = 1, .objective = "Flying"});
    MissionRig r = makeMissionRig(t, options);
    setProgress(t, {.mode = c.mode, .mission = c.mission, .vehicle = c.vehicle});
    // Must be read before start-up, which moves the chosen vehicle. It is the reference for
    // vehicles that stay put and for those activated before they are placed.
    const Vec3 authored = r.vehicles[static_cast<std::size_t>(c.vehicle)]->transform().position();
    start(t);

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        SceneObject* v = r.vehicles[static_cast<std::size_t>(i)];
        EXPECT_EQ(v->ownActive(), c.vehicleSet && i == c.vehicle);
    }
    SceneObject* chosen = r.vehicles[static_cast<std::size_t>(c.vehicle)];
    if (c.vehicleSet) {
        EXPECT_TRUE(near(chosen->transform().position(), c.place));
        const auto& at = r.probe(c.vehicle).activatedAt;
        // Exactly one entry means the vehicle was activated once. A second activation would fail
        // here even if the final position were right.
        ASSERT_EQ(at.size(), 1U);
        EXPECT_TRUE(near(at[0], c.placedBeforeActive ? c.place : authored));
    } else {
        EXPECT_TRUE(near(chosen->transform().position(), authored));
    }

    // Free roaming keeps entry 20 whatever index is stored, while career keeps the stored index.
    // With mode 2 and index 4 this still gives 20, and the destroyed rule below then says that
    // entry 20 itself is gone.
    const int careerKept = c.mode == 2 ? 20 : c.mission;
    for (int i = 0; i < 21; ++i) {
        SCOPED_TRACE(i);
        SceneObject* content = r.controller->Missions[static_cast<std::size_t>(i)].MissionObject.get();
        const bool kept = i == careerKept && (c.mode == 1 || c.mode == 2);
        // Three rules in one expression: career destroys all entries but its own, free roaming
        // destroys entry 20 when another index is stored, and mode 4 destroys the whole list. In
        // mode 0 and mode 3 the career entries survive but stay inactive.
        const bool destroyed =
            (c.mode == 1 && i != careerKept) || (c.mode == 2 && i == 20 && c.mission != 20) || c.mode == 4;
        EXPECT_EQ(content == nullptr, destroyed);
        if (content != nullptr) {
            EXPECT_EQ(content->ownActive(), kept && !destroyed);
        }
    }
    // Looks at an entry other than the stored mission: entry 1 when the mission is 0, otherwise
    // entry 0. An empty reference there means the rest of the list was pruned.
    EXPECT_EQ(c.careerPruned, r.controller->Missions[c.mission == 0 ? 1 : 0].MissionObject.empty());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        SceneObject* content = r.controller->MissionsFlying[static_cast<std::size_t>(i)].MissionObject.get();
        EXPECT_EQ(content == nullptr, c.flyingPruned && i != c.mission);
        if (content != nullptr) {
            EXPECT_EQ(content->ownActive(), c.mode == 3 && i == c.mission);
        }
    }

    EXPECT_EQ(r.controller->isTimerEnabled, c.ticking);
    EXPECT_EQ(r.controller->hasCallPending("GameTimer"), c.ticking);
    advance(t, 2);
    // 60 seconds less the start-up tick gives 59, and two more seconds give 57. Modes without a
    // countdown must leave the text empty, not at 00:00.
    EXPECT_EQ(r.times->text, c.ticking ? "00:57" : "");
    EXPECT_EQ(r.objectivePanel->ownActive(), c.objective);
    EXPECT_EQ(r.objectiveText->text, c.objective ? (c.mode == 3 ? "Flying" : "Career") : "");
    EXPECT_EQ(r.text->ownActive(), c.textShown);
}

// The last argument turns each case's name into the test's suffix. GoogleTest accepts only
// letters, digits and underscores there and needs the names to be unique, hence the camel-case
// names.
INSTANTIATE_TEST_SUITE_P(
    Modes, MissionModeTest,
    ::testing::Values(
        ModeCase{"career", 1, 1, 2, true, spawnPosition(1), true, true, false, true, true, false},
        ModeCase{"freeRoaming", 2, 20, 1, true, spawnPosition(20), false, false, false, false, false, true},
        // Free roaming with another index: the free-roaming content goes and the vehicle stands at that index.
        ModeCase{"freeRoamingOtherIndex", 2, 4, 0, true, spawnPosition(4), false, false, false, false, false, false},
        ModeCase{"flying", 3, 1, 1, true, flyingSpawnPosition(1), false, false, true, true, true, false},
        // The fourth mode is a sandbox: the vehicle at the free-roaming spawn, no mission content at all.
        ModeCase{"sandbox", 4, 1, 1, true, spawnPosition(20), false, true, false, false, false, false},
        ModeCase{"noMode", 0, 1, 1, false, {}, false, false, false, false, false, false}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(MissionControllerTables, UnknownModeStillAsksForTheBanner) {
    for (int mode : {4, 0}) {
        SCOPED_TRACE(mode);
        // A new engine for each mode keeps a banner shown in the first pass from being counted in
        // the second.
        TestEngine e;
        makeReadyFacade(e, false);
        makeMissionRig(e);
        setProgress(e, {.mode = mode, .mission = 0});
        start(e);
        e.frame(kStep);
        EXPECT_EQ(e.ads().visibleBanners().size(), 1U);
    }
}

TEST_F(MissionControllerTest, FreeRoamingLogsAndShowsTheCaptionOnlyForEntryTwenty) {
    RigOptions options;
    // The list must reach index 20, because the caption and its log line depend on that entry
    // being the stored mission.
    options.missions.assign(21, MissionSetup{});
    MissionRig r = makeMissionRig(t, options);
    setProgress(t, {.mode = 2, .mission = 20});
    start(t);
    EXPECT_EQ(log.count("Free Mode"), 1);
    EXPECT_EQ(log.count("Text Found"), 1);
    EXPECT_TRUE(r.text->ownActive());
    EXPECT_FALSE(r.controller->isTimerEnabled);
    EXPECT_FLOAT_EQ(r.controller->MissionTime, 0.0F);  // not set in free roaming
}

// ---- timer

struct TimerPoint {
    // Absolute, not a step from the previous point, so points must be listed in ascending order.
    // The tick in the start-up frame has already happened at 0, so the text at time n shows the
    // limit minus n minus 1.
    double at;  // seconds after start-up
    const char* text;
    bool red;
    bool failed;
};

struct TimerCase {
    const char* name;
    int minutes;
    int seconds;
    std::vector<TimerPoint> points;
};

class MissionTimerTest : public MissionControllerTest, public ::testing::WithParamInterface<TimerCase> {};

// The same text must appear in both labels and in the controller's own field at every point. Later
// points repeat the checks after the failure, which shows that the display holds at 00:00 and that
// the fail event is not logged again.
TEST_P(MissionTimerTest, CountsDownInGameTimeTurnsRedAndFailsAtZero) {
    const TimerCase& c = GetParam();
    // The facade must be ready before the mission fails, since the test expects an interstitial as
    // a result of the failure.
    makeReadyFacade(t);
    MissionRig r = makeMissionRig(t, {.missions = {{.timed = true, .minutes = c.minutes, .seconds = c.seconds}}});
    setProgress(t, {.mode = 1, .mission = 0});
    start(t);
    double now = 0.0;
    bool failSeen = false;
    for (const auto& p : c.points) {
        SCOPED_TRACE(p.at);
        // The points are absolute times, so the engine is advanced only by the difference to the
        // previous one, for example 101 seconds between the points at 2 and 103.
        advance(t, p.at - now);
        now = p.at;
        EXPECT_EQ(r.timerText->text, p.text);
        EXPECT_EQ(r.times->text, p.text);
        EXPECT_EQ(r.controller->time, p.text);
        EXPECT_EQ(r.timerText->color, p.red ? kRed : kWhite);
        EXPECT_EQ(t.eventCount("Level fail"), p.failed ? 1 : 0);
        EXPECT_EQ(r.lose->ownActive(), p.failed);
        // Done at the first failed point only. The extra frame lets the interstitial come up and
        // is not added to the running time, which does no harm because the display no longer
        // changes after the failure.
        if (p.failed && !failSeen) {
            failSeen = true;
            t.frame(kStep);
            EXPECT_TRUE(interstitialUp(t));
        }
    }
}

// With a limit of 120 the display is 119 minus the elapsed seconds: at 104 it reads 15 and turns
// red, and at 119 it reads 0 and the mission fails. A limit of 10 starts at 9, so it is red from
// the first frame.
INSTANTIATE_TEST_SUITE_P(
    Limits, MissionTimerTest,
    ::testing::Values(TimerCase{"twoMinutes",
                                2,
                                0,
                                {{0, "01:59", false, false},
                                 {1, "01:58", false, false},
                                 {2, "01:57", false, false},
                                 {103, "00:16", false, false},
                                 {104, "00:15", true, false},
                                 {118, "00:01", true, false},
                                 {119, "00:00", true, true},
                                 {120, "00:00", true, true},
                                 {130, "00:00", true, true}}},
                      TimerCase{"tenSeconds",
                                0,
                                10,
                                {{0, "00:09", true, false}, {9, "00:00", true, true}, {10, "00:00", true, true}}},
                      // A timed mission of no time at all never fails.
                      TimerCase{"zero", 0, 0, {{0, "00:00", false, false}, {30, "00:00", false, false}}}),
    [](const auto& c) { return std::string(c.param.name); });

// One direct call of GameTimer: the time left before it, the text and the split minutes and
// seconds it must produce, and the time left after it.
struct TickCase {
    float before;
    const char* text;
    int minutes;
    int seconds;
    float after;
};

TEST_F(MissionControllerTest, TimerTextPadsEachPartAndNeverShowsTimeBelowZero) {
    // The tick subtracts one second first and then splits the whole seconds: 126 becomes 125,
    // shown as 02:05, and 61.5 becomes 60.5, shown as 01:00. At 0 the time goes to -1 and stays
    // there while the text holds 00:00. For 3e10 the text is capped at 2147483647 seconds, which
    // is 35791394 minutes and 7 seconds, and the value is unchanged because neighbouring floats of
    // that size lie 2048 apart.
    const TickCase cases[] = {
        {126.0F, "02:05", 2, 5, 125.0F},      {60.0F, "00:59", 0, 59, 59.0F},
        {6001.0F, "100:00", 100, 0, 6000.0F}, {11.0F, "00:10", 0, 10, 10.0F},
        {0.0F, "00:00", 0, 0, -1.0F},         {-1.0F, "00:00", 0, 0, -1.0F},
        {61.5F, "01:00", 1, 0, 60.5F},        {3e10F, "35791394:07", 35791394, 7, 3e10F},
    };
    MissionRig r = makeMissionRig(t);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        r.controller->MissionTime = c.before;
        r.controller->GameTimer();
        EXPECT_EQ(r.timerText->text, c.text);
        EXPECT_EQ(r.times->text, c.text);
        EXPECT_EQ(r.controller->minutes, c.minutes);
        EXPECT_EQ(r.controller->seconds, c.seconds);
        EXPECT_FLOAT_EQ(r.controller->MissionTime, c.after);
    }
}

// A paused tick must leave both the remaining time and the label alone. The empty text shows that
// it returns before the display is refreshed.
TEST_F(MissionControllerTest, PausedTimerFlagMakesATickDoNothing) {
    MissionRig r = makeMissionRig(t);
    r.controller->MissionTime = 30.0F;
    r.controller->TimerPaused = true;
    r.controller->GameTimer();
    EXPECT_FLOAT_EQ(r.controller->MissionTime, 30.0F);
    EXPECT_EQ(r.timerText->text, "");
}

TEST_F(MissionControllerTest, UntimedMissionHidesTheTimerNeverTicksAndKeepsTheLimit) {
    MissionRig r = makeMissionRig(t, {.missions = {{.timed = false, .minutes = 1, .seconds = 30}}});
    setProgress(t, {.mode = 1, .mission = 0});
    start(t);
    advance(t, 5);
    EXPECT_FALSE(r.timer->ownActive());
    EXPECT_FALSE(r.controller->hasCallPending("GameTimer"));
    EXPECT_EQ(r.timerText->text, "");
    // 1 * 60 + 30 gives 90. After five seconds it is still 90, so not even the start-up tick was
    // taken from an untimed mission.
    EXPECT_FLOAT_EQ(r.controller->MissionTime, 90.0F);
}

TEST_F(MissionControllerTest, HugeAuthoredLimitDoesNotOverflow) {
    MissionRig r = makeMissionRig(t, {.missions = {{.timed = true, .minutes = INT_MAX, .seconds = INT_MAX}}});
    setProgress(t, {.mode = 1, .mission = 0});
    start(t);
    // Computed in double because INT_MAX * 60 does not fit an int. The result is about 1.31e11,
    // where a float can be off by thousands, so the tolerance is relative: one millionth of the
    // value.
    const double expected = static_cast<double>(INT_MAX) * 60.0 + INT_MAX;
    EXPECT_NEAR(r.controller->MissionTime, expected, expected * 1e-6);
    EXPECT_EQ(r.timerText->text, "35791394:07");  // held at the 32-bit limit of whole seconds
}

TEST_F(MissionControllerTest, TimerStopsWhileTheTimeScaleIsZero) {
    MissionRig r = makeMissionRig(t, {.missions = {{.timed = true, .minutes = 1}}});
    setProgress(t, {.mode = 1, .mission = 0});
    start(t);
    advance(t, 3);
    // 60 less the start-up tick less three seconds gives 56. The 20 seconds at time scale zero
    // must not move it, and one second after the scale returns it reads 55, so no missed ticks are
    // made up.
    EXPECT_EQ(r.timerText->text, "00:56");
    t.runtime().time().setTimeScale(0.0F);
    advance(t, 20);
    EXPECT_EQ(r.timerText->text, "00:56");
    t.runtime().time().setTimeScale(1.0F);
    advance(t, 1);
    EXPECT_EQ(r.timerText->text, "00:55");
}

TEST_F(MissionControllerTest, UnsetPanelReferencesAreReportedOnceAndTheRestRuns) {
    MissionRig r = makeMissionRig(t, {.missions = {{.timed = true, .seconds = 3}}});
    setProgress(t, {.mode = 1, .mission = 0});
    // Both references are cleared before start-up, so each tick finds the timer label unset and
    // the failure finds no panel. The label is needed on several ticks, yet its error may appear
    // only once.
    r.controller->Game_Elements.MissionLose.reset();
    r.controller->Game_Elements.Timer_txt.reset();
    start(t);
    advance(t, 4);
    EXPECT_EQ(t.eventCount("Level fail"), 1);
    EXPECT_EQ(r.times->text, "00:00");  // the mirror still shows the time
    EXPECT_EQ(log.errorsContaining("Game_Elements.MissionLose"), 1);
    EXPECT_EQ(log.errorsContaining("Game_Elements.Timer_txt"), 1);
}

// ---- completion, progress and rewards

TEST_F(MissionControllerTest, CompletionOpensThePanelLogsAsksForAnInterstitialAndHidesTheCaption) {
    makeReadyFacade(t);
    MissionRig r = makeMissionRig(t);
    setProgress(t, {.mode = 1, .mission = 0});
    start(t);
    // Makes sure no interstitial is up before completion, so that the one found a frame later was
    // caused by it.
    ASSERT_FALSE(interstitialUp(t));
    r.controller->MissionAccomplishd();
    EXPECT_TRUE(r.accomplish->ownActive());
    EXPECT_FALSE(r.accomplishText->ownActive());
    EXPECT_EQ(t.eventCount("Level complete"), 1);
    EXPECT_TRUE(log.isError("analytics event \"Level complete\" logged"));
    t.frame(kStep);
    EXPECT_TRUE(interstitialUp(t));
    EXPECT_EQ(r.controller->outcome(), Qor_GameHandler::Outcome::Completed);
    // Completion leaves game time running; the panel does not pause the engine through the time
    // scale.
    EXPECT_FLOAT_EQ(t.runtime().time().timeScale(), 1.0F);
}

// Level is the stored progress and counts from 1, while mission is an index from 0. The highest
// open mission therefore has index level - 1: level 3 means index 2 is the newest one.
struct ProgressCase {
    const char* name;
    int mode;
    int level;
    int mission;
    int canPlay;
    int expected;
};

TEST(MissionControllerTables, FinishingTheHighestOpenMissionOpensTheNextUpToTheCount) {
    // The next mission opens when the finished index is level - 1 and level is not above the
    // count: 10 of 10 becomes 11, and 11 stays 11. In the free-roaming row level 21, index 20 and
    // count 25 would satisfy that rule, so only the mode can be what keeps the progress at 21.
    const ProgressCase cases[] = {
        {"opens the next", 1, 3, 2, 10, 4},
        {"replay changes nothing", 1, 3, 0, 10, 3},
        {"already past the count", 1, 11, 10, 10, 11},
        {"last mission reaches count + 1", 1, 10, 9, 10, 11},
        {"flying opens the next", 3, 2, 1, 5, 3},
        {"flying at its count", 3, 6, 5, 5, 6},
        {"free roaming keeps progress", 2, 21, 20, 25, 21},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestEngine e;
        RigOptions options;
        options.missions.assign(21, MissionSetup{});
        options.flying.assign(6, MissionSetup{});
        options.missionCanPlay = c.mode == 1 || c.mode == 2 ? c.canPlay : 1;
        options.flyingMissionPlay = c.mode == 3 ? c.canPlay : 1;
        MissionRig r = makeMissionRig(e, options);
        // Both progress values start at the same level, so the last check can tell that the list
        // not being played was left alone.
        setProgress(e, {.mode = c.mode, .mission = c.mission, .level = c.level, .levelFlying = c.level});
        start(e);
        r.controller->MissionAccomplishd();
        Qor_SecretData& data = Qor_SecretData::Instance();
        EXPECT_EQ(c.mode == 3 ? data.MissionFlying() : data.Mission(), c.expected);
        EXPECT_EQ(c.mode == 3 ? data.Mission() : data.MissionFlying(), c.level);  // the other mode's progress stays
    }
}

TEST(MissionControllerTables, FlyingCoinBarHidesForEvenProgressUpToEight) {
    for (int v = 0; v <= 10; ++v) {
        SCOPED_TRACE(v);
        TestEngine e;
        LogLines lines;
        MissionRig r = makeMissionRig(e);
        setProgress(e, {.mode = 3, .mission = 0, .levelFlying = v});
        start(e);
        // Hidden for 0, 2, 4, 6 and 8, shown for odd values and also for 10. The loop runs to 10
        // to catch a rule that tests only for even numbers and forgets the upper bound.
        const bool hidden = v <= 8 && v % 2 == 0;
        EXPECT_EQ(r.coinBar->ownActive(), !hidden);
        EXPECT_EQ(lines.count(hidden ? "No Flying Mode Level" : "Flying Mode Level"), 1);
    }
}

TEST(MissionControllerTables, CoinBarStaysAsAuthoredOutsideFlying) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        TestEngine e;
        RigOptions options;
        options.missions.assign(21, MissionSetup{});
        MissionRig r = makeMissionRig(e, options);
        r.coinBar->setActive(false);
        // Flying progress 5 would show the bar in flying mode. The bar is hidden beforehand and
        // must stay hidden, which proves that the rule is not applied in career or free roaming.
        setProgress(e, {.mode = mode, .mission = 0, .levelFlying = 5});
        start(e);
        EXPECT_FALSE(r.coinBar->ownActive());
    }
}

// The paid amounts are separate from the visible lines because the two can differ: a line may be
// shown for a reward that is not paid.
struct RewardCase {
    const char* name;
    int mode;
    MissionSetup mission;
    bool gemLabel;
    int coinsPaid;
    int gemsPaid;
    bool coinLine;
    bool gemLine;
    bool doubleButton;
    const char* coinText;  // completion panel and Gold
    const char* gemText;
};

TEST(MissionControllerTables, RewardLinesAndPaymentFollowTheMissionRecord) {
    // The double button follows the record's reward flag, even with negative amounts, while each
    // line needs an amount above zero. Payment has further conditions: gems need their label, and
    // free roaming shows the lines and the button of its record but pays nothing and leaves the
    // texts empty.
    const RewardCase cases[] = {
        {"coins only", 1, {.reward = true, .coins = 250, .gems = 0}, true, 250, 0, true, false, true, "250", ""},
        {"coins and gems", 1, {.reward = true, .coins = 100, .gems = 2}, true, 100, 2, true, true, true, "100", "2"},
        {"gems only", 1, {.reward = true, .coins = 0, .gems = 3}, true, 0, 3, false, true, true, "", "3"},
        {"negative amounts pay nothing",
         1,
         {.reward = true, .coins = -5, .gems = -1},
         true,
         0,
         0,
         false,
         false,
         true,
         "",
         ""},
        {"no reward", 1, {.reward = false, .coins = 100, .gems = 2}, true, 0, 0, false, false, false, "", ""},
        {"gem label unset pays no gems",
         1,
         {.reward = true, .coins = 100, .gems = 2},
         false,
         100,
         0,
         true,
         true,
         true,
         "100",
         ""},
        {"flying pays from its own list",
         3,
         {.reward = true, .coins = 40, .gems = 1},
         true,
         40,
         1,
         true,
         true,
         true,
         "40",
         "1"},
        {"free roaming pays nothing here",
         2,
         {.reward = true, .coins = 40, .gems = 1},
         true,
         0,
         0,
         true,
         true,
         true,
         "",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestEngine e;
        RigOptions options;
        // In the flying row the career records are left empty, so a payment or a reward line taken
        // from the wrong list would show up as a mismatch.
        options.missions.assign(21, c.mode == 3 ? MissionSetup{} : c.mission);
        options.flying = {c.mission};
        MissionRig r = makeMissionRig(e, options);
        if (!c.gemLabel) r.controller->Game_Elements.MissionAccomplishGem.reset();
        setProgress(e, {.mode = c.mode, .mission = c.mode == 2 ? 20 : 0});
        Qor_SecretData& data = Qor_SecretData::Instance();
        // Starting balances above zero show that a reward is added to the balance and does not
        // replace it, and that negative amounts take nothing away.
        data.Coins(1000);
        data.Gems(10);
        start(e);
        r.controller->MissionAccomplishd();
        EXPECT_EQ(data.Coins(), 1000 + c.coinsPaid);
        EXPECT_EQ(data.Gems(), 10 + c.gemsPaid);
        EXPECT_EQ(r.coinsLine->ownActive(), c.coinLine);
        EXPECT_EQ(r.gemsLine->ownActive(), c.gemLine);
        EXPECT_EQ(r.doubleButton->ownActive(), c.doubleButton);
        EXPECT_EQ(r.coinAmount->text, c.coinText);
        EXPECT_EQ(r.gold->text, c.coinText);
        EXPECT_EQ(r.gemAmount->text, c.gemText);
    }
}

TEST_F(MissionControllerTest, CoinPaymentNotifiesTheCoinListeners) {
    MissionRig r = makeMissionRig(t, {.missions = {{.reward = true, .coins = 5}}});
    setProgress(t, {.mode = 1, .mission = 0});
    int notified = 0;
    // Its address serves only as the listener's identity; the value is not used.
    int owner = 0;
    Qor_SecretData::allCashUpdate.add({&owner, "count", [&] { ++notified; }});
    start(t);
    r.controller->MissionAccomplishd();
    // The listener list is static and outlives this test, while the callback holds a reference to
    // a local counter. Without this removal a later payment would call it after the counter is
    // gone. Owner and name are given as at registration, and the callback is left empty.
    Qor_SecretData::allCashUpdate.remove({&owner, "count", {}});
    EXPECT_EQ(notified, 1);
}

// ---- waiting routines

TEST_F(MissionControllerTest, FailedDialogueOpensTheFailurePanelOnceAfterTwoSeconds) {
    MissionRig r = makeMissionRig(t);
    setProgress(t, {.mode = 1, .mission = 0});
    start(t);
    r.controller->startRoutine(r.controller->failedDialogue());
    r.controller->startRoutine(r.controller->failedDialogue());  // guarded by com_
    // 1.75 seconds lies just before the two-second wait ends, and the further 0.5 takes the total
    // to 2.25, just past it. Until then the failure caption stands in for the panel.
    advance(t, 1.75);
    EXPECT_FALSE(r.lose->ownActive());
    EXPECT_TRUE(r.loseText->ownActive());
    advance(t, 0.5);
    EXPECT_TRUE(r.lose->ownActive());
    EXPECT_FALSE(r.loseText->ownActive());
    EXPECT_TRUE(r.controller->com_);
    EXPECT_EQ(r.controller->outcome(), Qor_GameHandler::Outcome::Failed);
}

TEST_F(MissionControllerTest, CompleteDialogueLogsAtOnceAndOpensThePanelAfterTwoSeconds) {
    MissionRig r = makeMissionRig(t, {.missions = {{.reward = true, .coins = 10}}});
    setProgress(t, {.mode = 1, .mission = 0});
    start(t);
    // The mission has a reward of 10, so the unchanged balance at the end shows that the routine
    // does not go through the payment made by MissionAccomplishd.
    const int coins = Qor_SecretData::Instance().Coins();
    r.controller->startRoutine(r.controller->completeDialogue());
    EXPECT_EQ(t.eventCount("Level complete"), 1);
    advance(t, 1.75);
    EXPECT_FALSE(r.accomplish->ownActive());
    advance(t, 0.5);
    EXPECT_TRUE(r.accomplish->ownActive());
    EXPECT_FALSE(r.accomplishText->ownActive());
    EXPECT_EQ(Qor_SecretData::Instance().Coins(), coins);  // the panel alone pays nothing
}

// ---- one outcome per scene load

TEST_F(MissionControllerTest, CompletedMissionCannotFailWhenTheTimeRunsOut) {
    makeReadyFacade(t);
    MissionRig r = makeMissionRig(t, {.missions = {{.timed = true, .seconds = 10}}});
    setProgress(t, {.mode = 1, .mission = 0});
    start(t);
    advance(t, 3);
    r.controller->MissionAccomplishd();
    const std::string shown = r.timerText->text;
    // The completion interstitial has to come up and be closed first. Otherwise the later check
    // could not tell it from one caused by a failure.
    t.frame(kStep);
    ASSERT_TRUE(t.ads().closeOverlay());  // the completion interstitial
    advance(t, 20);
    EXPECT_EQ(t.eventCount("Level fail"), 0);
    EXPECT_FALSE(r.lose->ownActive());
    EXPECT_TRUE(r.accomplish->ownActive());
    EXPECT_FALSE(interstitialUp(t));
    EXPECT_EQ(r.timerText->text, shown);  // the clock stopped with the mission
    // Nor can a stray tick fail it.
    r.controller->MissionTime = 1.0F;
    r.controller->GameTimer();
    EXPECT_EQ(t.eventCount("Level fail"), 0);
    EXPECT_FALSE(r.lose->ownActive());
}

TEST_F(MissionControllerTest, FailedMissionPaysNothingWhenTheGoalIsReached) {
    MissionRig r =
        makeMissionRig(t, {.missions = {{.timed = true, .seconds = 2, .reward = true, .coins = 100, .gems = 3}}});
    setProgress(t, {.mode = 1, .mission = 0, .level = 1});
    Qor_SecretData& data = Qor_SecretData::Instance();
    data.Coins(50);
    start(t);
    // The limit of 2 drops to 1 at start-up and to 0 one second later, so two seconds are enough
    // for the failure.
    advance(t, 2);
    ASSERT_EQ(t.eventCount("Level fail"), 1);
    r.controller->MissionAccomplishd();
    EXPECT_EQ(data.Coins(), 50);
    EXPECT_EQ(data.Gems(), 0);
    EXPECT_EQ(data.Mission(), 1);
    EXPECT_FALSE(r.accomplish->ownActive());
    EXPECT_EQ(t.eventCount("Level complete"), 0);
    // With no reward paid there is nothing to double, so this call must leave the balance at 50 as
    // well.
    r.controller->doubleTheReward();
    EXPECT_EQ(data.Coins(), 50);
}

// The outcome is already decided when the routine starts. The three seconds cover its full wait,
// so a panel opened late would also be noticed.
TEST_F(MissionControllerTest, FailureDialogueAfterCompletionShowsNothing) {
    MissionRig r = makeMissionRig(t);
    setProgress(t, {.mode = 1, .mission = 0});
    start(t);
    r.controller->MissionAccomplishd();
    r.controller->startRoutine(r.controller->failedDialogue());
    advance(t, 3);
    EXPECT_FALSE(r.lose->ownActive());
    EXPECT_EQ(r.controller->outcome(), Qor_GameHandler::Outcome::Completed);
}

TEST_F(MissionControllerTest, CompletionDialogueAfterFailureShowsNothing) {
    MissionRig r = makeMissionRig(t, {.missions = {{.timed = true, .seconds = 1}}});
    setProgress(t, {.mode = 1, .mission = 0});
    start(t);
    // A limit of one second is used up by the start-up tick, so the mission has failed by the end
    // of its first frame without any further advance.
    ASSERT_EQ(r.controller->outcome(), Qor_GameHandler::Outcome::Failed);
    r.controller->startRoutine(r.controller->completeDialogue());
    advance(t, 3);
    EXPECT_FALSE(r.accomplish->ownActive());
    EXPECT_EQ(t.eventCount("Level complete"), 0);
}

TEST_F(MissionControllerTest, SecondCompletionPaysNothingAndChangesNothing) {
    // Three records leave room for the next mission to open, so progress can move from 1 to 2 on
    // the first completion.
    MissionRig r = makeMissionRig(t, {.missions = {{.reward = true, .coins = 100, .gems = 2}, {}, {}}});
    setProgress(t, {.mode = 1, .mission = 0, .level = 1});
    start(t);
    r.controller->MissionAccomplishd();
    Qor_SecretData& data = Qor_SecretData::Instance();
    ASSERT_EQ(data.Coins(), 100);
    ASSERT_EQ(data.Mission(), 2);
    data.Mission(1);  // as if the progress had been reset in between: the second call must not re-open it
    // Hidden by hand so that a second completion opening the panel again would be visible. The
    // reward check is then called directly too, since it must refuse a second payment on its own.
    r.accomplish->setActive(false);
    r.controller->MissionAccomplishd();
    r.controller->checkMissionReward();
    EXPECT_EQ(data.Coins(), 100);
    EXPECT_EQ(data.Gems(), 2);
    EXPECT_EQ(data.Mission(), 1);
    EXPECT_FALSE(r.accomplish->ownActive());
    EXPECT_EQ(t.eventCount("Level complete"), 1);
    // The double-reward action still works, once.
    r.controller->doubleTheReward();
    r.controller->doubleTheReward();
    // The first call adds the same reward again, 100 coins and 2 gems, and the second adds
    // nothing. The labels show the doubled reward, which equals the balance here because it
    // started at zero.
    EXPECT_EQ(data.Coins(), 200);
    EXPECT_EQ(data.Gems(), 4);
    EXPECT_EQ(r.coinAmount->text, "200");
    EXPECT_EQ(r.gemAmount->text, "4");
}

// ---- indexes outside the lists

struct IndexCase {
    // Each row has one bad index, either the mission or the vehicle. vehicleActive also tells
    // which kind it is: true means that the vehicle is valid and the mission index is the bad one.
    const char* name;
    int mode;
    int mission;
    int vehicle;
    std::vector<MissionSetup> missions;
    const char* error;
    bool vehicleActive;
};

TEST(MissionControllerTables, IndexesOutsideTheListsAreReportedAndTheRestIsSetUp) {
    const MissionSetup timed{.timed = true, .minutes = 1, .reward = true, .coins = 30, .objective = "Go"};
    const std::vector<MissionSetup> three(3, timed);
    const IndexCase cases[] = {
        {"career mission past the end", 1, 7, 1, three, "mission index 7 is outside Missions (3 entries)", true},
        {"career mission negative", 1, -1, 1, three, "mission index -1 is outside Missions (3 entries)", true},
        {"flying mission past the end", 3, 5, 0, three, "mission index 5 is outside MissionsFlying (3 entries)", true},
        {"free roaming without entry 20", 2, 20, 2, three, "mission index 20 is outside Missions (3 entries)", true},
        {"vehicle past the end", 1, 1, 5, three, "stored vehicle index 5 is outside players (3 entries)", false},
        {"vehicle negative", 1, 1, -1, three, "stored vehicle index -1 is outside players (3 entries)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestEngine e;
        LogLines lines;
        makeReadyFacade(e, false);
        RigOptions options;
        options.missions = c.missions;
        // Both lists get the same three records, so the row's mode alone decides which list name
        // the error must mention.
        options.flying = c.missions;
        MissionRig r = makeMissionRig(e, options);
        setProgress(e, {.mode = c.mode, .mission = c.mission, .vehicle = c.vehicle});
        Qor_SecretData& data = Qor_SecretData::Instance();
        data.Coins(0);
        start(e);
        e.frame(kStep);
        // A lower bound, because the message has to appear but its number of repeats is not part
        // of the rule.
        EXPECT_GE(lines.errorsContaining(c.error), 1);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(r.vehicles[static_cast<std::size_t>(i)]->ownActive(), c.vehicleActive && i == c.vehicle);
        }
        if (c.vehicleActive) {
            // Activated where it stood: there is no spawn point to use.
            EXPECT_TRUE(near(r.vehicles[static_cast<std::size_t>(c.vehicle)]->transform().position(),
                             Vec3(-1.0F, 0.0F, static_cast<float>(-c.vehicle))));
        } else {
            // A bad vehicle index does not stop the mission itself.
            EXPECT_TRUE(r.content[1]->ownActive());
            EXPECT_TRUE(r.controller->isTimerEnabled);
        }
        EXPECT_EQ(e.ads().visibleBanners().size(), 1U);
        // With a bad career or flying index there is no record to read, so the timer and the
        // objective must be off although the records in the list are timed.
        if (c.vehicleActive && c.mode != 2) {
            EXPECT_FALSE(r.controller->isTimerEnabled);
            EXPECT_FALSE(r.timer->ownActive());
            EXPECT_FALSE(r.objectivePanel->ownActive());
        }
        // Completing still opens the panel with a bad mission index but pays nothing. With a bad
        // vehicle the mission is valid and pays 30, and doubling adds another 30.
        r.controller->MissionAccomplishd();
        r.controller->doubleTheReward();
        EXPECT_EQ(data.Coins(), c.vehicleActive ? 0 : 60);  // paid, then doubled
        EXPECT_TRUE(r.accomplish->ownActive());
    }
}

// ---- balances at the 32-bit limits

TEST_F(MissionControllerTest, RewardStopsAtTheBalanceLimit) {
    MissionRig r = makeMissionRig(t, {.missions = {{.reward = true, .coins = 100, .gems = 100}}});
    setProgress(t, {.mode = 1, .mission = 0});
    Qor_SecretData& data = Qor_SecretData::Instance();
    // Adding 100 would pass the largest int for both balances: only 10 coins and 1 gem still fit.
    // The balance must stop at INT_MAX and not wrap to a negative number.
    data.Coins(INT_MAX - 10);
    data.Gems(INT_MAX - 1);
    start(t);
    r.controller->MissionAccomplishd();
    EXPECT_EQ(data.Coins(), INT_MAX);
    EXPECT_EQ(data.Gems(), INT_MAX);
}

}  // namespace
}  // namespace wh::test
