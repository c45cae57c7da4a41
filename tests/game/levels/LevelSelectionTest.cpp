// Level and mode selection: button ordering and wiring, lock states, mode
// starts, scene loads and the all-levels video offer.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/sdk/LocalAdNetwork.h"
#include "engine/store/Store.h"
#include "game/frontend/Qor_SoundHandler.h"
#include "game/levels/Qor_LevelSelection.h"
#include "game/monetisation/admanager.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "support/LogLines.h"
#include "support/Recorder.h"
#include "support/RewardedVideos.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

// Store key of the counter behind the all-levels offer. An earned video adds 2 to it, and the
// levels are granted at 4, so the tests below step it from 0 to 2 to 4.
constexpr const char* kCounter = "UnLockAlllevels_";

// Both ends are included, so numberNames(1, 3) gives "1", "2", "3"; a range whose start lies above
// its end gives an empty list. The numbers carry no leading zeros.
std::vector<std::string> numberNames(int from, int to) {
    std::vector<std::string> names;
    for (int i = from; i <= to; ++i) names.push_back(std::to_string(i));
    return names;
}

// The level selection screen built in code, laid out as the scene authors
// do: the panels sit inside the level grids that start-up hides.
class LevelScreen {
public:
    // Nothing but the notice is hidden here. The grids, the mode locks, the loading screen and the
    // offer start out shown, so a test that finds one of them hidden after start() knows that the
    // controller did it.
    explicit LevelScreen(TestEngine& t) : t_(t) {
        SceneObject& canvas = t.object("Canvas");
        modeSelection = &t.object("ModeSelection", &canvas);
        mode3 = &t.object("Mode3Lock", modeSelection);
        mode4 = &t.object("Mode4Lock", modeSelection);
        levelSelection = &t.object("LevelSelection", &canvas);
        panel = &t.object("LevelsPanel", levelSelection);
        levelSelectionFlying = &t.object("LevelSelectionFlying", &canvas);
        flyingPanel = &t.object("LevelsPanelFlying", levelSelectionFlying);
        loading = &t.object("Loading", &canvas);
        inAppLevels = &t.object("InAppLevels", &canvas);
        iapLevel = &t.object("IapLevel", inAppLevels).addComponent<Button>();
        counterText = &t.object("LevelsAdsText", &canvas).addComponent<Label>();
        notice = &t.object("UnlockedNotice", &canvas);
        // Hidden from the outset, so that finding it shown later proves the grant raised it.
        notice->setActive(false);
    }

    // A level button with its open marker (hidden) and lock marker (shown).
    Button& addButton(SceneObject& parent, const std::string& name) {
        SceneObject& o = t_.object(name, &parent);
        auto& b = o.addComponent<Button>();
        // The order of these two children matters: openMarker and lockMarker read them by index,
        // Open as child 0 and Lock as child 1. Anything added to the button ahead of them would
        // make both helpers look at the wrong object.
        t_.object("Open", &o).setActive(false);
        t_.object("Lock", &o);
        return b;
    }
    void addButtons(SceneObject& parent, const std::vector<std::string>& names) {
        for (const auto& n : names) addButton(parent, n);
    }

    // Adds the controller and runs its first frame.
    Qor_LevelSelection& start(const std::function<void(Qor_LevelSelection&)>& configure = {}) {
        // The fields are filled in between adding the component and running the frame, because
        // start-up reads them during that frame. A field changed after start() returns is too late
        // for the button states that start-up has already set.
        auto& c = t_.object("LevelController").addComponent<Qor_LevelSelection>();
        // One second between a choice and its scene load. The tests lean on this number: they run
        // 0.9 s and expect nothing, then run past 1.0 s and expect the scene.
        c.TimetoSwitch = 1.0F;
        c.Locked = false;
        c.FlyingModeLocked = false;
        // One more than the twenty buttons of the usual career grid, so this limit leaves that
        // whole grid playable. It is also the value the grant stores under "Level".
        c.PlayableLevels = 21;
        c.FlyingModeLevel = 10;
        c.LoadingScreen = loading->handle();
        c.LevelsPanel = panel->handle();
        c.LevelsPanelFlying = flyingPanel->handle();
        c.ModeSelection = modeSelection->handle();
        c.LevelSelection = levelSelection->handle();
        c.LevelSelectionFlying = levelSelectionFlying->handle();
        c.mode3Locked = mode3->handle();
        c.mode4locked = mode4->handle();
        c.InAppLevels = inAppLevels->handle();
        c.IapLevel = iapLevel->handle<Button>();
        c.LevelsAdsText = counterText->handle<Label>();
        c.UnlockedNotice = notice->handle();
        // Runs after the defaults above, so a test overrides just the fields it cares about, and
        // still before the first frame.
        if (configure) configure(c);
        t_.frame();
        return c;
    }

    SceneObject* modeSelection;
    SceneObject* mode3;
    SceneObject* mode4;
    SceneObject* levelSelection;
    SceneObject* panel;
    SceneObject* levelSelectionFlying;
    SceneObject* flyingPanel;
    SceneObject* loading;
    SceneObject* inAppLevels;
    Button* iapLevel;
    Label* counterText;
    SceneObject* notice;

private:
    TestEngine& t_;
};

// A handle whose button no longer exists turns into "<gone>" instead of being dereferenced, so a
// stale entry shows up as a readable mismatch in the list comparison.
std::vector<std::string> names(const std::vector<Handle<Button>>& list) {
    std::vector<std::string> out;
    for (const auto& b : list) out.push_back(b ? b->object().name() : "<gone>");
    return out;
}

// Both helpers read the marker's own flag and not whether it is visible, because the grid around
// the buttons is hidden after start-up and everything in it would count as inactive.
bool openMarker(const Handle<Button>& b) { return b->object().child(0)->ownActive(); }
bool lockMarker(const Handle<Button>& b) { return b->object().child(1)->ownActive(); }

class LevelSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene files written below name the Recorder type, so it has to be registered before
        // one of them loads. Its log is shared between tests and is therefore emptied here, and
        // the filter keeps the creation entries alone.
        Registry::global().add<Recorder>();
        Recorder::log().clear();
        Recorder::only() = {"created"};
        // One tiny scene for each place the screen can lead to. Its Recorder carries the scene's
        // name as label, so loading GamePlay leaves the entry "GamePlay:created", and a second
        // load would leave a second entry.
        for (const char* scene : {"GamePlay", "FlyingMode", "Qor_PlayerSelection"}) {
            t.writeScene(
                scene, std::string(R"({"objects": [{"name": "Root", "components": [{"type": "Recorder", "label": ")") +
                           scene + R"("}]}]})");
        }
    }

    // The persistent sound handler with a click clip.
    void addSoundHandler() {
        SceneObject& o = t.object("Sound");
        auto& source = o.addComponent<SoundSource>();
        source.playWhileActive = false;
        auto& handler = o.addComponent<Qor_SoundHandler>();
        handler.btnMusic = AudioClip{"click"};
        handler.musicSource = source.handle<SoundSource>();
        handler.GameMenuMusic = t.object("MenuMusic", &o).handle();
        handler.GamePlayMusic = t.object("PlayMusic", &o).handle();
    }
    // Counts the clicks since the engine was built. Start-up already plays one for each cached
    // button, so tests take the count beforehand and compare the difference.
    int clicks() {
        const auto& shots = t.audio().oneShots();
        return static_cast<int>(
            std::count_if(shots.begin(), shots.end(), [](const auto& s) { return s.clip == "click"; }));
    }

    admanager& readyAds() { return test::readyAds(t); }
    // A failed ASSERT leaves this helper but not the test that called it, so the test carries on
    // with the failure recorded.
    void waitForVideo(admanager& ads) { ASSERT_TRUE(test::waitForVideo(t, ads)); }
    void watchToEnd() { test::watchToEnd(t); }
    int counter() { return t.store().getInt(kCounter, 0); }
    std::vector<std::string> loaded() const { return Recorder::log(); }

    // Must stay declared before screen, which is built from it and keeps a reference to it.
    // Members are constructed in this order and destroyed in reverse, so the engine outlives the
    // screen.
    TestEngine t;
    LevelScreen screen{t};
};

TEST_F(LevelSelectionTest, ButtonsAreOrderedByTheNumberInTheirNameAndStartTheirPosition) {
    // Stored as a name sort would leave them: 1, 10, 11, ..., 19, 2, 20, 3, ..., 9.
    std::vector<std::string> stored = {"1"};
    for (int i = 10; i <= 19; ++i) stored.push_back(std::to_string(i));
    stored.push_back("2");
    stored.push_back("20");
    for (int i = 3; i <= 9; ++i) stored.push_back(std::to_string(i));
    screen.addButtons(*screen.panel, stored);
    screen.addButtons(*screen.flyingPanel, {"3", "1", "2"});
    auto& c = screen.start();

    ASSERT_EQ(names(c.LevelsBtn), numberNames(1, 20));
    ASSERT_EQ(names(c.LevelsBtnFlying), numberNames(1, 3));

    c.playMode(1);
    for (std::size_t k = 0; k < c.LevelsBtn.size(); ++k) {
        // No button stands for -1, so a click that sets nothing is caught even on the first
        // button, whose expected mission 0 could otherwise be left over from earlier.
        Qor_SecretData::Instance().CurrentMission = -1;
        c.LevelsBtn[k]->click();
        EXPECT_EQ(Qor_SecretData::Instance().CurrentMission, static_cast<int>(k)) << "button " << k + 1;
    }
    // Twenty clicks give twenty events; a handler attached twice would give forty, which the
    // mission check above cannot notice, since setting the same mission twice looks the same.
    EXPECT_EQ(t.eventCount(" play Level "), 20);  // one handler per button, no more

    // The grid is opened by hand and not through playMode(3), so the stored mode is still 1. The
    // pending FlyingMode call therefore follows from which list the button belongs to, not from
    // the stored mode.
    screen.levelSelectionFlying->setActive(true);
    c.LevelsBtnFlying[2]->click();
    EXPECT_EQ(Qor_SecretData::Instance().CurrentMission, 2);
    EXPECT_TRUE(c.hasCallPending("FlyingMode"));
}

// "2" and "02" both read as 2, so the sort has to leave them in hierarchy order, even though the
// second sits one level deeper. The hidden "1" and the "0" inside a hidden row would both sort to
// the front if they were cached, which leaves 2, 02, 3 as the expected list.
TEST_F(LevelSelectionTest, EqualNumbersKeepHierarchyOrderAndInactiveButtonsAreSkipped) {
    Button& first = screen.addButton(*screen.panel, "2");
    SceneObject& row = t.object("Row", screen.panel);
    Button& second = screen.addButton(row, "02");
    Button& hidden = screen.addButton(*screen.panel, "1");
    hidden.object().setActive(false);
    SceneObject& hiddenRow = t.object("HiddenRow", screen.panel);
    screen.addButton(hiddenRow, "0");
    hiddenRow.setActive(false);
    screen.addButton(*screen.panel, "3");
    auto& c = screen.start();

    ASSERT_EQ(c.LevelsBtn.size(), 3U);
    EXPECT_EQ(c.LevelsBtn[0].get(), &first);
    EXPECT_EQ(c.LevelsBtn[1].get(), &second);
    EXPECT_EQ(c.LevelsBtn[2]->object().name(), "3");
}

// "3b" must be refused as a whole and not read as 3, and an empty name is refused as well. The log
// is opened before start(), since the errors are written while the buttons are cached.
TEST_F(LevelSelectionTest, ButtonWhoseNameIsNotANumberIsLeftOutWithAnErrorNamingIt) {
    LogLines log;
    screen.addButtons(*screen.panel, {"2", "Back", "1", "3b", ""});
    auto& c = screen.start();

    ASSERT_EQ(names(c.LevelsBtn), numberNames(1, 2));
    const auto lines = log.lines();
    for (const char* bad : {"\"Back\"", "\"3b\"", "\"\""}) {
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const LogLines::Line& l) {
            return l.error && l.text.find("is not a decimal integer") != std::string::npos &&
                   l.text.find(bad) != std::string::npos;
        })) << bad;
    }
    // The rest of the screen still works.
    c.playMode(1);
    // Positions are counted after the bad names are dropped: of the five buttons, "2" is the
    // second one kept and so starts mission 1.
    c.LevelsBtn[1]->click();
    EXPECT_EQ(Qor_SecretData::Instance().CurrentMission, 1);
}

TEST_F(LevelSelectionTest, RunningCacheButtonsAgainAddsNoSecondHandler) {
    screen.addButtons(*screen.panel, {"1", "2"});
    auto& c = screen.start();
    // start() has already cached the buttons once. The second pass must rebuild the list without
    // growing it, and the single click below must produce one event and not two.
    c.CacheButtons();
    ASSERT_EQ(c.LevelsBtn.size(), 2U);
    c.playMode(1);
    c.LevelsBtn[0]->click();
    EXPECT_EQ(t.eventCount(" play Level "), 1);
}

// With locked set, the expected open count is the smallest of the stored level (1 when absent),
// playable and buttons; a stored 21 with playable 5 and 20 buttons opens 5. Without locked the
// stored level plays no part, so playable 15 opens 15. The open buttons are the first ones of the
// grid.
struct GridCase {
    const char* name;
    bool locked;
    int storedLevel;  // 0: nothing stored
    int playable;
    int buttons;
    int open;
};
// GoogleTest picks this up to print the parameter; without it a failure would show the struct as
// raw bytes.
void PrintTo(const GridCase& g, std::ostream* os) { *os << g.name; }

class LevelGridTest : public LevelSelectionTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(LevelGridTest, OpenAndLockedButtonsFollowProgressAndFlags) {
    const GridCase& g = GetParam();
    // Stored before start(), because start-up reads the progress. For 0 the key stays absent,
    // which is how a fresh install looks.
    if (g.storedLevel > 0) t.store().setInt("Level", g.storedLevel);
    screen.addButtons(*screen.panel, numberNames(1, g.buttons));
    auto& c = screen.start([&](Qor_LevelSelection& s) {
        s.Locked = g.locked;
        s.PlayableLevels = g.playable;
    });

    ASSERT_EQ(static_cast<int>(c.LevelsBtn.size()), g.buttons);
    for (int k = 0; k < g.buttons; ++k) {
        const auto& b = c.LevelsBtn[static_cast<std::size_t>(k)];
        const bool open = k < g.open;
        EXPECT_EQ(b->interactable, open) << "button " << k;
        // The flag also decides which marker is touched. A locked grid removes the lock from open
        // buttons and leaves the Open marker hidden, while an unlocked grid shows Open on the
        // playable ones and leaves the lock alone.
        if (g.locked) {
            EXPECT_EQ(lockMarker(b), !open) << "button " << k;
            EXPECT_FALSE(openMarker(b)) << "button " << k;
        } else {
            EXPECT_EQ(openMarker(b), open) << "button " << k;
            EXPECT_TRUE(lockMarker(b)) << "button " << k;  // left as authored
        }
    }
    EXPECT_TRUE(screen.modeSelection->ownActive());
    EXPECT_FALSE(screen.levelSelection->ownActive());
}

// The case names become part of the test names, so they must be unique within the list and made of
// letters and digits without spaces.
INSTANTIATE_TEST_SUITE_P(Grids, LevelGridTest,
                         ::testing::Values(GridCase{"LockedLevel3", true, 3, 21, 20, 3},
                                           GridCase{"LockedAllOpen", true, 21, 21, 20, 20},
                                           GridCase{"LockedFreshInstall", true, 0, 21, 20, 1},
                                           GridCase{"LockedPlayableBelowProgress", true, 21, 5, 20, 5},
                                           GridCase{"UnlockedPlayable15", false, 0, 15, 20, 15},
                                           GridCase{"UnlockedIgnoresProgress", false, 2, 21, 20, 20}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(LevelSelectionTest, FreshInstallOpensFirstLevelsAndModeFourStartsNothing) {
    addSoundHandler();
    screen.addButtons(*screen.panel, numberNames(1, 20));
    screen.addButtons(*screen.flyingPanel, numberNames(1, 10));
    auto& c = screen.start([](Qor_LevelSelection& s) {
        s.Locked = true;
        s.FlyingModeLocked = true;
    });

    ASSERT_EQ(c.LevelsBtn.size(), 20U);
    ASSERT_EQ(c.LevelsBtnFlying.size(), 10U);
    EXPECT_TRUE(c.LevelsBtn[0]->interactable);
    EXPECT_FALSE(c.LevelsBtn[1]->interactable);
    EXPECT_TRUE(c.LevelsBtnFlying[0]->interactable);
    EXPECT_FALSE(c.LevelsBtnFlying[1]->interactable);
    EXPECT_TRUE(screen.mode3->ownActive());
    EXPECT_FALSE(screen.mode4->ownActive()) << "the fourth mode's marker never shows";
    EXPECT_FALSE(screen.loading->ownActive());

    const int before = clicks();
    // While mode 4 is locked the press still clicks and stores "playMode", but it stops before
    // "Mode" is written, the mode panel is closed or a load is scheduled. The 3 s run further down
    // goes well past the 1 s switch time, so a load scheduled under another name would show up
    // too.
    c.playMode(4);
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_EQ(t.store().getInt("playMode", 0), 4);
    EXPECT_FALSE(t.store().hasKey("Mode"));
    EXPECT_TRUE(screen.modeSelection->ownActive());
    EXPECT_FALSE(screen.loading->ownActive());
    EXPECT_FALSE(c.hasCallPending("LoadNextScene"));
    t.runFor(3.0);
    EXPECT_TRUE(loaded().empty());
}

TEST_F(LevelSelectionTest, UnlockedModeFourStartsMissionZeroOfTheNextScene) {
    // 2 is the value that unlockMode writes. Both keys are set before start(), so the mode 3
    // marker is already hidden after the first frame.
    t.store().setInt("UnlockMode4", 2);
    t.store().setInt("UnlockMode3", 2);
    auto& c = screen.start();
    EXPECT_FALSE(screen.mode3->ownActive());
    EXPECT_FALSE(screen.mode4->ownActive());

    c.playMode(4);
    EXPECT_EQ(Qor_SecretData::Instance().CurrentMission, 0);
    EXPECT_EQ(t.store().getInt("Mode", 0), 4);
    EXPECT_EQ(t.eventCount(" flying  mode"), 1);
    EXPECT_FALSE(screen.modeSelection->ownActive());
    EXPECT_TRUE(screen.loading->ownActive());
    t.runFor(0.9);
    EXPECT_TRUE(loaded().empty());
    t.runFor(1.0);
    EXPECT_EQ(loaded(), std::vector<std::string>{"GamePlay:created"});
}

TEST_F(LevelSelectionTest, ModeButtonsOpenTheirGridAndStoreTheMode) {
    struct Case {
        int mode;
        SceneObject* grid;
        const char* event;
    };
    // The event texts are matched with their spacing, including the leading space and the double
    // space in the flying one.
    const Case cases[] = {{1, screen.levelSelection, " carrier mode"},
                          {3, screen.levelSelectionFlying, " flying  mode"}};
    auto& c = screen.start();
    for (const Case& m : cases) {
        SCOPED_TRACE(m.mode);
        c.LevelsInit();  // back to the mode choice
        // Closed by hand so that an open flying grid can only be the work of the playMode call
        // below.
        screen.levelSelectionFlying->setActive(false);
        c.playMode(m.mode);
        EXPECT_FALSE(screen.modeSelection->ownActive());
        EXPECT_TRUE(m.grid->ownActive());
        EXPECT_EQ(t.store().getInt("Mode", 0), m.mode);
        EXPECT_EQ(t.store().getInt("playMode", 0), m.mode);
        EXPECT_EQ(t.eventCount(m.event), 1);
        EXPECT_FALSE(screen.loading->ownActive());
    }
    t.runFor(3.0);
    EXPECT_TRUE(loaded().empty());
}

TEST_F(LevelSelectionTest, FreeRoamingSchedulesTwoLoadsOfTheSameSceneWhichLoadsOnce) {
    LogLines log;
    t.object("Ads").addComponent<admanager>();  // not initialised: a show request starts a load
    auto& c = screen.start();
    // Cleared after start-up, so the count below covers what playMode(2) itself asked of the ads.
    log.clear();

    c.playMode(2);
    // The twenty career buttons give missions 0 to 19, so free roaming takes the next number, 20.
    EXPECT_EQ(Qor_SecretData::Instance().CurrentMission, 20);
    EXPECT_EQ(t.store().getInt("Mode", 0), 2);
    EXPECT_EQ(t.eventCount(" free mode"), 1);
    EXPECT_EQ(t.eventCount(" play Level "), 1);
    EXPECT_EQ(log.count("Loading the interstitial ad."), 1);
    EXPECT_TRUE(screen.loading->ownActive());
    EXPECT_TRUE(c.hasCallPending("LoadNextScene"));

    t.runFor(0.9);
    EXPECT_TRUE(loaded().empty());
    // Long enough for both scheduled loads to fall due. The exact comparison with one entry shows
    // that the second one does not create the scene again.
    t.runFor(3.0);
    EXPECT_EQ(loaded(), std::vector<std::string>{"GamePlay:created"});
    EXPECT_EQ(t.scenes().activeSceneName(), "GamePlay");
}

TEST_F(LevelSelectionTest, FlyingLevelLoadsTheFlyingSceneAtOnceWithoutAnInterstitial) {
    LogLines log;
    t.object("Ads").addComponent<admanager>();
    screen.addButtons(*screen.flyingPanel, {"1", "2"});
    auto& c = screen.start();
    log.clear();

    ASSERT_EQ(c.LevelsBtnFlying.size(), 2U);
    c.playMode(3);
    c.LevelsBtnFlying[1]->click();
    EXPECT_EQ(Qor_SecretData::Instance().CurrentMission, 1);
    EXPECT_TRUE(screen.loading->ownActive());
    // The switch time is 1.0 s: at 0.9 s there must be neither event nor scene, and at 1.1 s both
    // are there.
    t.runFor(0.9);
    EXPECT_EQ(t.eventCount(" flying mode "), 0);
    t.runFor(0.2);
    EXPECT_EQ(t.eventCount(" flying mode "), 1);
    EXPECT_EQ(loaded(), std::vector<std::string>{"FlyingMode:created"});
    EXPECT_EQ(log.count("Loading the interstitial ad."), 0);
}

TEST_F(LevelSelectionTest, BackButtonRequestsAnInterstitialAndLoadsThePreviousScene) {
    LogLines log;
    addSoundHandler();
    t.object("Ads").addComponent<admanager>();
    auto& c = screen.start();
    log.clear();
    const int before = clicks();

    c.BackBtn();
    EXPECT_EQ(log.count("Loading the interstitial ad."), 1);
    EXPECT_TRUE(screen.loading->ownActive());
    // The back button plays no click of its own, unlike the mode buttons.
    EXPECT_EQ(clicks(), before);
    t.runFor(0.9);
    EXPECT_TRUE(loaded().empty());
    t.runFor(3.0);
    EXPECT_EQ(loaded(), std::vector<std::string>{"Qor_PlayerSelection:created"});
}

TEST_F(LevelSelectionTest, StartUpPlaysOneClickPerCachedButtonAndResetsTimeAndPause) {
    addSoundHandler();
    screen.addButtons(*screen.panel, numberNames(1, 4));
    // "x" is not a number and is never cached, so it earns no click: four career buttons and two
    // flying ones make the six expected below.
    screen.addButtons(*screen.flyingPanel, {"1", "x", "2"});
    // A stopped clock and paused sound are put in place before start(), so the normal values
    // checked below must come from start-up itself.
    t.engine().time().setTimeScale(0.0F);
    t.audio().setListenerPaused(true);
    const int before = clicks();
    screen.start();
    EXPECT_EQ(clicks(), before + 6);
    EXPECT_EQ(t.engine().time().timeScale(), 1.0F);
    EXPECT_FALSE(t.audio().listenerPaused());
    EXPECT_FALSE(screen.loading->ownActive());
    EXPECT_FALSE(screen.levelSelection->ownActive());
    EXPECT_FALSE(screen.levelSelectionFlying->ownActive());
}

// The marker only shows; the mode itself waits for "UnlockMode4" (see above).
TEST(LevelSelectionTables, ModeFourMarkerIsHiddenWhateverTheStoreHolds) {
    const std::vector<std::optional<int>> stored = {std::nullopt, 0, 1, 2, 3};
    for (const auto& value : stored) {
        SCOPED_TRACE(value ? std::to_string(*value) : "absent");
        // A fresh engine for each value keeps a stored key from reaching the next round; the
        // absent case in particular needs a store without the key.
        TestEngine e;
        LevelScreen s{e};
        if (value) e.store().setInt("UnlockMode4", *value);
        s.mode4->setActive(true);
        Qor_LevelSelection& c = s.start();
        EXPECT_FALSE(s.mode4->ownActive());
        s.mode4->setActive(true);
        c.checkMode();
        EXPECT_FALSE(s.mode4->ownActive()) << "checkMode from a button hides it too";
    }
}

TEST_F(LevelSelectionTest, UnlockModeStoresTheKeyAndHidesTheMarker) {
    auto& c = screen.start();
    ASSERT_TRUE(screen.mode3->ownActive());
    c.unlockMode(3);
    EXPECT_FALSE(screen.mode3->ownActive());
    EXPECT_EQ(t.store().getInt("UnlockMode3", 0), 2);
    c.unlockMode(4);
    EXPECT_EQ(t.store().getInt("UnlockMode4", 0), 2);
    // There is no lock for mode 5, so the call must leave the store without such a key.
    c.unlockMode(5);
    EXPECT_FALSE(t.store().hasKey("UnlockMode5"));
}

TEST_F(LevelSelectionTest, TwoEarnedVideosUnlockAllLevelsAndTheScreenShowsItAtOnce) {
    auto& ads = readyAds();
    screen.addButtons(*screen.panel, numberNames(1, 20));
    screen.addButtons(*screen.flyingPanel, numberNames(1, 10));
    auto& c = screen.start([](Qor_LevelSelection& s) {
        s.Locked = true;
        s.FlyingModeLocked = true;
    });

    // The first video takes the counter from 0 to 2, half of what is needed: the progress is
    // unchanged, the second button stays locked and the offer stays open.
    c.UnLocKAllLevels();
    watchToEnd();
    EXPECT_EQ(counter(), 2);
    EXPECT_EQ(t.store().getInt("Level", 1), 1);
    EXPECT_TRUE(screen.inAppLevels->ownActive());
    EXPECT_TRUE(screen.iapLevel->interactable);
    EXPECT_FALSE(c.LevelsBtn[1]->interactable);
    // The label catches up with the counter during a frame, so one has to run before its text is
    // read.
    t.frame();
    EXPECT_EQ(screen.counterText->text, "2") << "the stored counter as it is, two a video";

    // The first video is used up, so another must have loaded before the second request can show
    // one.
    waitForVideo(ads);
    c.UnLocKAllLevels();
    watchToEnd();
    EXPECT_EQ(counter(), 4);
    // The grant stores the controller's own limits, PlayableLevels 21 and FlyingModeLevel 10,
    // which is enough to open all twenty and all ten buttons.
    EXPECT_EQ(t.store().getInt("Level", 1), 21);
    EXPECT_EQ(t.store().getInt("LevelFlying", 1), 10);
    EXPECT_FALSE(screen.inAppLevels->ownActive());
    EXPECT_FALSE(screen.iapLevel->interactable);
    // Both grids open without leaving the screen.
    for (const auto* list : {&c.LevelsBtn, &c.LevelsBtnFlying}) {
        for (const auto& b : *list) {
            EXPECT_TRUE(b->interactable) << b->object().path();
            EXPECT_FALSE(lockMarker(b)) << b->object().path();
        }
    }
    EXPECT_TRUE(screen.mode3->ownActive()) << "the levels open, the flying mode's marker stays";
    EXPECT_TRUE(screen.notice->ownActive()) << "the player is told what opened";
    t.frame();
    EXPECT_EQ(screen.counterText->text, "4");
    // The notice takes itself down again; 3.1 s is enough for that.
    t.runFor(3.1);
    EXPECT_FALSE(screen.notice->ownActive());
}

// The grant writes the two progress keys and nothing else, by either path.
TEST(LevelSelectionTables, TheGrantStoresTheLevelsAndNothingElse) {
    using Entries = std::vector<std::pair<std::string, Store::Value>>;
    // Lists the keys that are new or hold a different value. It walks the later entries alone, so
    // a key that was removed would not be reported.
    const auto changed = [](const Entries& before, const Entries& after) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : after) {
            const auto old = std::find_if(before.begin(), before.end(), [&](const auto& e) { return e.first == key; });
            if (old == before.end() || old->second != value) keys.push_back(key);
        }
        return keys;
    };
    const std::vector<std::string> levels = {"Level", "LevelFlying"};
    struct Case {
        const char* name;
        int counter;
        bool video;
        std::vector<std::string> written;
    };
    // Starting from 2, the video brings the counter to 4 and so the counter key is written along
    // with the two progress keys. Starting from 4, the grant comes straight away and the counter
    // keeps its value, so it does not appear among the changes.
    const Case cases[] = {
        {"second video", 2, true, {"Level", "LevelFlying", kCounter}},
        {"counter already complete", 4, false, levels},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestEngine e;
        LevelScreen s{e};
        test::readyAds(e);
        e.store().setInt(kCounter, k.counter);
        Qor_LevelSelection& c = s.start();
        // Taken after start-up, so that anything start-up stores is not mistaken for part of the
        // grant.
        const Entries before = e.store().entries();
        c.UnLocKAllLevels();
        if (k.video) test::watchToEnd(e);
        std::vector<std::string> written = changed(before, e.store().entries());
        // Both lists are sorted because what matters is which keys were written, not the order in
        // which the store returns them.
        std::sort(written.begin(), written.end());
        std::vector<std::string> expected = k.written;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(written, expected);
        EXPECT_EQ(e.store().getInt("Level", 1), 21);
        EXPECT_EQ(e.store().getInt("LevelFlying", 1), 10);
        EXPECT_FALSE(e.store().hasKey("UnlockMode3"));
    }
}

TEST_F(LevelSelectionTest, CounterCompleteAtStartUpHidesTheOfferAndGrantsWithoutAVideo) {
    readyAds();
    t.store().setInt(kCounter, 4);
    t.store().setInt("Level", 3);
    auto& c = screen.start();
    EXPECT_FALSE(screen.inAppLevels->ownActive());
    EXPECT_FALSE(screen.iapLevel->interactable);

    // The counter is already full, so the levels are granted within this call: no video opens,
    // "Level" rises from 3 to 21 and the counter stays at 4 instead of going on to 6.
    c.UnLocKAllLevels();
    EXPECT_FALSE(t.ads().currentOverlay().has_value());
    EXPECT_EQ(t.store().getInt("Level", 1), 21);
    EXPECT_EQ(t.store().getInt("LevelFlying", 1), 10);
    EXPECT_EQ(counter(), 4);
}

TEST_F(LevelSelectionTest, VideoClosedEarlyCountsNothing) {
    readyAds();
    auto& c = screen.start();
    c.UnLocKAllLevels();
    // Gives the video time to open, since it must be on screen before it can be closed early. The
    // 2 s afterwards leave room for a late reward to show itself in the counter.
    t.frames(10);
    ASSERT_TRUE(t.ads().currentOverlay().has_value());
    ASSERT_TRUE(t.ads().closeOverlay());
    t.runFor(2.0);
    EXPECT_EQ(counter(), 0);
    EXPECT_TRUE(screen.inAppLevels->ownActive());
}

TEST_F(LevelSelectionTest, NoVideoReadyCountsNothing) {
    // This manager is never made ready, so the request finds no video to show and must not count
    // as a watched one.
    t.object("Ads").addComponent<admanager>();  // nothing loaded yet
    auto& c = screen.start();
    c.UnLocKAllLevels();
    t.runFor(2.0);
    EXPECT_EQ(counter(), 0);
}

TEST_F(LevelSelectionTest, VideoEndingAfterTheScreenClosedStillCounts) {
    readyAds();
    // Starting at 2 makes this one video the deciding one, so the test covers the grant as well as
    // the counting.
    t.store().setInt(kCounter, 2);
    auto& c = screen.start();
    c.UnLocKAllLevels();
    t.frame();
    ASSERT_TRUE(t.ads().currentOverlay().has_value());
    t.scenes().loadScene("Qor_PlayerSelection");  // the scene changes while the video plays
    t.frame();
    ASSERT_EQ(loaded(), std::vector<std::string>{"Qor_PlayerSelection:created"});
    // The controller is gone with its scene, so c and the screen's pointers must not be used from
    // here on. The reward still has to reach the store, including the limits 21 and 10, without a
    // controller to ask.
    ASSERT_TRUE(Qor_LevelSelection::instance.empty());
    t.runFor(1.5);
    EXPECT_EQ(counter(), 4);
    EXPECT_EQ(t.store().getInt("Level", 1), 21);
    EXPECT_EQ(t.store().getInt("LevelFlying", 1), 10);
}

TEST_F(LevelSelectionTest, AuthoredScreenLoadsAndItsButtonsStartLevels) {
    // Builds the JSON for one level button, with Open ahead of Lock as in addButton.
    auto level = [](const char* n) {
        return std::string(R"({"name": ")") + n +
               R"(", "components": [{"type": "Button"}], "children": [{"name": "Open", "active": false}, {"name": "Lock"}]})";
    };
    // Here the references are scene paths, and the Offer path serves two fields: as an object for
    // InAppLevels and as its Button for IapLevel. The level buttons are written as 2, 1 to show
    // that sorting also applies to a loaded scene.
    t.writeScene("Qor_SelectLevel", std::string(R"({"objects": [
        {"name": "Controller", "components": [{"type": "Qor_LevelSelection",
            "PreviousScene": "Qor_PlayerSelection", "NextScene": "GamePlay", "FlyingModeScene": "FlyingMode",
            "Locked": true, "FlyingModeLocked": true, "PlayableLevels": 21, "FlyingModeLevel": 10, "TimetoSwitch": 0.5,
            "LoadingScreen": "/Canvas/Loading", "LevelsPanel": "/Canvas/Career/Panel",
            "LevelsPanelFlying": "/Canvas/Flying/Panel", "ModeSelection": "/Canvas/Modes",
            "LevelSelection": "/Canvas/Career", "LevelSelectionFlying": "/Canvas/Flying",
            "mode3Locked": "/Canvas/Modes/Lock3", "mode4locked": "/Canvas/Modes/Lock4",
            "InAppLevels": "/Canvas/Offer", "IapLevel": "/Canvas/Offer", "LevelsAdsText": "/Canvas/Counter"}]},
        {"name": "Canvas", "children": [
            {"name": "Modes", "children": [
                {"name": "Career", "components": [{"type": "Button", "onClick": [
                    {"target": "/Controller", "call": "Qor_LevelSelection.playMode", "arg": 1}]}]},
                {"name": "Lock3"}, {"name": "Lock4"}]},
            {"name": "Career", "children": [{"name": "Panel", "children": [)") +
                                        level("2") + "," + level("1") + R"(]}]},
            {"name": "Flying", "children": [{"name": "Panel", "children": [)" +
                                        level("1") + R"(]}]},
            {"name": "Loading"},
            {"name": "Offer", "components": [{"type": "Button"}]},
            {"name": "Counter", "components": [{"type": "Label"}]}]}]})");
    // The authored grid is locked, so without a stored level of 2 the second button, clicked
    // below, would not be open.
    t.store().setInt("Level", 2);
    ASSERT_TRUE(t.loadScene("Qor_SelectLevel"));
    t.frame();
    auto* c = Qor_LevelSelection::instance.get();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(names(c->LevelsBtn), numberNames(1, 2));
    EXPECT_EQ(t.scenes().findByPath("/Canvas/Counter")->find<Label>()->text, "0");

    t.scenes().findByPath("/Canvas/Modes/Career")->find<Button>()->click();
    EXPECT_EQ(t.store().getInt("Mode", 0), 1);
    t.scenes().findByPath("/Canvas/Career/Panel/2")->find<Button>()->click();
    EXPECT_EQ(Qor_SecretData::Instance().CurrentMission, 1);
    // The scene sets TimetoSwitch to 0.5, so one second is enough for the load to happen.
    t.runFor(1.0);
    EXPECT_EQ(loaded(), std::vector<std::string>{"GamePlay:created"});
}

}  // namespace
}  // namespace wh::test
