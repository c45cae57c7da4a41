// The main menu: start-up, counters and badges, play, control type, the
// rewarded-video offers with their completion actions, links and leaving.

#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/store/Store.h"
#include "game/frontend/FrontendRig.h"
#include "game/monetisation/admanager.h"
#include "game/progress/Qor_SecretData.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

// The smallest next scene the tests need: one object, enough for a scene change to have something
// to load.
constexpr const char* kEmptyScene = R"({"objects": [{"name": "Here"}]})";

// Reads UnlockedPlayer0 to UnlockedPlayer7, one key more than the grant covers, so that a grant
// reaching too far shows up in the comparison.
std::vector<std::string> vehicleKeys(TestEngine& t) {
    std::vector<std::string> out;
    for (int n = 0; n <= 7; ++n) out.push_back(t.store().getString("UnlockedPlayer" + std::to_string(n)));
    return out;
}
// The first seven entries are UnlockedPlayer0 to UnlockedPlayer6. The empty last one is
// UnlockedPlayer7, which must stay without a value.
const std::vector<std::string> kAllVehicles = {"Purchased", "Purchased", "Purchased", "Purchased",
                                               "Purchased", "Purchased", "Purchased", ""};

// A run with the ad facade ready to show a rewarded video, a sound handler and a menu.
class MenuTest : public ::testing::Test {
protected:
    // The menu is not built here, so that a test can put counters into the store before startMenu.
    // The frames after Initialization give the facade time to load a rewarded video; if none is
    // ready, the assertion fails and GoogleTest skips the test body.
    void SetUp() override {
        ads = &t.object("Ads").addComponent<admanager>();
        ads->Initialization();
        t.frames(3);
        ASSERT_TRUE(ads->isRewardAdLoaded());
        sound = makeSoundHandler(t);
    }
    // Builds the menu and runs its first frame.
    void startMenu() {
        rig = makeMenu(t);
        t.frame();
    }
    // Usable only after startMenu, since rig.menu is null until then.
    Qor_Menu& menu() { return *rig.menu; }
    // The player watches the video that is up to its end.
    void watchToTheEnd() {
        // A failed ASSERT leaves only this helper, not the test that called it. The 1.2 seconds
        // outlast the test video, and the overlay must then have gone by itself. Callers check the
        // reward straight afterwards.
        ASSERT_TRUE(t.ads().currentOverlay().has_value());
        ASSERT_TRUE(t.ads().currentOverlay()->rewarded());
        t.runFor(1.2);
        t.frames(2);
        ASSERT_FALSE(t.ads().currentOverlay().has_value());
    }
    // Closes the video after 0.3 seconds, while it is still running. closeOverlay must report
    // success, otherwise the test would not be about an early close at all.
    void closeEarly() {
        ASSERT_TRUE(t.ads().currentOverlay().has_value());
        t.runFor(0.3);
        ASSERT_TRUE(t.ads().closeOverlay());
        t.frames(3);
    }
    bool topBannerShows() {
        for (const auto& b : t.ads().visibleBanners()) {
            if (b.anchor == AdAnchor::Top) return true;
        }
        return false;
    }
    // A missing key reads as 0 here, so tests that must tell "never written" from "written as 0"
    // use hasKey or another default.
    int counter(const char* key) { return t.store().getInt(key, 0); }

    // The engine is declared first and so is destroyed last, after the rigs that point into it.
    // ads is the game's facade component, while t.ads() is the network side, where overlays and
    // banners are inspected.
    TestEngine t;
    admanager* ads = nullptr;
    SoundRig sound;
    MenuRig rig;
};

TEST_F(MenuTest, StartUpResetsTimeClosesPanelsPlaysMenuMusicAndShowsTheTopBanner) {
    // The state is set against what the menu should establish: time stopped, the game-play music
    // chosen and, from makeMenu, the panels open. Each check below therefore needs a real change
    // by the menu.
    t.runtime().time().setTimeScale(0.0F);
    sound.handler->playGamePlayMusic();
    startMenu();
    t.frames(2);
    EXPECT_FLOAT_EQ(t.runtime().time().timeScale(), 1.0F);
    for (SceneObject* panel : {rig.settings, rig.exitDialogue, rig.shop, rig.loading}) {
        EXPECT_FALSE(panel->ownActive()) << panel->name();
    }
    EXPECT_TRUE(sound.menuMusic->ownActive());
    EXPECT_FALSE(sound.playMusic->ownActive());
    EXPECT_TRUE(rig.buttonRemoveAd->interactable);
    EXPECT_TRUE(topBannerShows());
    EXPECT_EQ(Qor_Menu::instance.get(), rig.menu);
}

TEST_F(MenuTest, FifthRemoveAdsVideoRemovesBannersAtOnceAndDisablesTheOffer) {
    // One short of the goal, so the single video below makes 4 + 1 = 5.
    t.store().setInt("removeads_", 4);
    startMenu();
    t.frames(2);
    ASSERT_TRUE(topBannerShows());
    // Hidden on purpose, so that finding it active at the end shows that completing the offer
    // brought it back.
    rig.gameMenu->setActive(false);
    LogLines log;
    menu().RemoveAds();
    // The line is logged at the press, before the video has been watched; the counter moves only
    // after watchToTheEnd.
    EXPECT_EQ(log.count("Ad is Removed...", true), 1);
    watchToTheEnd();
    EXPECT_EQ(counter("removeads_"), 5);
    EXPECT_EQ(Qor_SecretData::Instance().checkAd(), 1);
    EXPECT_EQ(counter("REMOVEADS"), 1);
    EXPECT_FALSE(topBannerShows());
    EXPECT_FALSE(rig.buttonRemoveAd->interactable);
    EXPECT_FALSE(rig.inAppRemove->ownActive());
    EXPECT_TRUE(rig.gameMenu->ownActive());
    // The label is refreshed by the menu's frame, so it needs one more frame than the store does.
    t.frame();
    EXPECT_EQ(rig.removeText->text, "5");
}

// The keys "removeads_" and "removeads" differ only by the underscore. The first counts watched
// videos, and the second becomes 1 when the offer is completed. With 4 stored, one wrongly counted
// video would finish the offer and change every value checked here.
TEST_F(MenuTest, RemoveAdsVideoClosedEarlyCountsNothing) {
    t.store().setInt("removeads_", 4);
    startMenu();
    menu().RemoveAds();
    closeEarly();
    EXPECT_EQ(counter("removeads_"), 4);
    EXPECT_EQ(counter("removeads"), 0);
    EXPECT_TRUE(rig.buttonRemoveAd->interactable);
    EXPECT_TRUE(rig.inAppRemove->ownActive());
}

TEST_F(MenuTest, RewardArrivingAfterTheMenuIsGoneStillCounts) {
    t.store().setInt("removeads_", 4);
    startMenu();
    menu().RemoveAds();
    // The menu is destroyed between the press and the end of the video. The empty instance handle
    // confirms that it is gone, so the reward has to be counted without the component that asked
    // for it.
    t.scenes().destroy(*rig.root);
    t.frame();
    ASSERT_TRUE(Qor_Menu::instance.empty());
    watchToTheEnd();
    EXPECT_EQ(counter("removeads_"), 5);
    EXPECT_EQ(counter("removeads"), 1);
    EXPECT_EQ(counter("REMOVEADS"), 1);
}

// Every later start: the facade has forgotten its flag, the menu removes ads again before its banner.
TEST(MenuLaterStartTest, FinishedRemoveAdsOfferKeepsBannersAwayAtEveryStart) {
    // The counts lie just below, exactly at and well above the goal of 5. Each gets a fresh
    // engine, so no store or banner carries over. With 4 the banner shows and the offer stays
    // open; with 5 and 9 the banner is absent and REMOVEADS is back at 1.
    for (const int count : {4, 5, 9}) {
        SCOPED_TRACE(count);
        TestEngine t;
        t.store().setInt("removeads_", count);
        t.object("Ads").addComponent<admanager>();  // resets "REMOVEADS" to 0, as at every launch
        // The default of -1 tells a key written as 0 apart from a key that was never written.
        ASSERT_EQ(t.store().getInt("REMOVEADS", -1), 0);
        auto rig = makeMenu(t);
        t.frames(4);
        const bool done = count >= 5;
        bool banner = false;
        for (const auto& b : t.ads().visibleBanners()) banner = banner || b.anchor == AdAnchor::Top;
        EXPECT_EQ(banner, !done);
        EXPECT_EQ(t.store().getInt("REMOVEADS", 0), done ? 1 : 0);
        EXPECT_EQ(rig.buttonRemoveAd->interactable, !done);
        EXPECT_EQ(rig.inAppRemove->ownActive(), !done);
    }
}

// At start a stored 1 selects the steering wheel and 2 the buttons. A missing key or an unknown
// number changes nothing.
TEST(MenuControllerTest, StoredControlChoiceIsAppliedAtStartOrLeftAlone) {
    struct Case {
        int stored;  // -1: no key
        ControlType before;
        ControlType after;
    };
    // In the first two rows the control type before is the opposite of the one expected, so the
    // start has to switch it. The missing key is tried with both types, because with one alone a
    // fixed default could pass unnoticed.
    const Case cases[] = {{1, ControlType::Buttons, ControlType::SteeringWheel},
                          {2, ControlType::SteeringWheel, ControlType::Buttons},
                          {-1, ControlType::SteeringWheel, ControlType::SteeringWheel},
                          {-1, ControlType::Buttons, ControlType::Buttons},
                          {7, ControlType::SteeringWheel, ControlType::SteeringWheel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TestEngine t;
        if (c.stored >= 0) t.store().setInt("Ok", c.stored);
        t.runtime().vehicles().setControlType(c.before);
        makeMenu(t);
        t.frame();
        EXPECT_EQ(t.runtime().vehicles().controlType(), c.after);
        // Starting the menu must not write the key itself: absent stays absent, and the unknown 7
        // is kept as it was.
        EXPECT_EQ(t.store().hasKey("Ok"), c.stored >= 0);
        if (c.stored >= 0) {
            EXPECT_EQ(t.store().getInt("Ok"), c.stored);
        }
    }
}

TEST_F(MenuTest, ControllerChoiceIsStored) {
    startMenu();
    menu().Controller(1);
    EXPECT_EQ(t.runtime().vehicles().controlType(), ControlType::SteeringWheel);
    EXPECT_EQ(counter("Ok"), 1);
    menu().Controller(2);
    EXPECT_EQ(t.runtime().vehicles().controlType(), ControlType::Buttons);
    EXPECT_EQ(counter("Ok"), 2);
    // 0 is neither of the two choices, so the 2 stored just before must survive.
    menu().Controller(0);
    EXPECT_EQ(counter("Ok"), 2);
}

// With the counter at 0 the vehicles are paid for by one watched video, and the counter still
// reads 0 afterwards.
TEST_F(MenuTest, AllVehiclesVideoGrantsSevenVehiclesAndLeavesTheCounter) {
    startMenu();
    menu().UnLockAllPlayer();
    watchToTheEnd();
    EXPECT_EQ(vehicleKeys(t), kAllVehicles);
    EXPECT_EQ(counter("UnLockAllPlayers_"), 0);
}

TEST_F(MenuTest, CompletedAllVehiclesOfferGrantsWithoutAVideo) {
    // 3 is the full count for this offer, so the press pays at once and no overlay opens, unlike
    // the test above, where the count was 0.
    t.store().setInt("UnLockAllPlayers_", 3);
    startMenu();
    menu().UnLockAllPlayer();
    EXPECT_FALSE(t.ads().currentOverlay().has_value());
    EXPECT_EQ(vehicleKeys(t), kAllVehicles);
    menu().Check_UN_ALL_Players();
    EXPECT_FALSE(rig.inAppPlayer->ownActive());
    EXPECT_FALSE(rig.buttonAllPlayer->interactable);
}

// With its counter at 0, the levels offer pays more than levels after the video: vehicles, both
// modes and the removal of ads as well. Its own counter does not move.
TEST_F(MenuTest, AllLevelsOfferBelowItsThresholdPaysTheEverythingGrant) {
    // Mission with an argument stores the value and without one reads it. Starting from 2 makes
    // the later 10 a visible change.
    Qor_SecretData::Instance().Mission(2);
    startMenu();
    menu().UnLocKAllLevels();
    watchToTheEnd();
    EXPECT_EQ(Qor_SecretData::Instance().Mission(), 10);
    EXPECT_EQ(vehicleKeys(t), kAllVehicles);
    EXPECT_EQ(counter("UnlockMode3"), 2);
    EXPECT_EQ(counter("UnlockMode4"), 2);
    EXPECT_EQ(Qor_SecretData::Instance().checkAd(), 1);
    EXPECT_EQ(counter("UnLockAlllevels_"), 0);
}

// The starting values are higher than the results, to show that they are overwritten: 12000 coins
// become 5000 and not 17000, and a levels counter of 4 goes down to 3.
TEST_F(MenuTest, CheckAllSetsTheBalanceTo5000AndTheLevelAndVehicleCounters) {
    t.store().setInt("coins", 12000);
    t.store().setInt("UnLockAll_", 5);
    t.store().setInt("UnLockAlllevels_", 4);
    startMenu();
    menu().CheckAll_();
    EXPECT_EQ(Qor_SecretData::Instance().Coins(), 5000);
    EXPECT_EQ(counter("UnLockAlllevels_"), 3);
    EXPECT_EQ(counter("UnLockAllPlayers_"), 3);
    EXPECT_EQ(Qor_SecretData::Instance().Mission(), 10);
    EXPECT_EQ(vehicleKeys(t), kAllVehicles);
}

// Each press adds one to the counter without a video. Presses 1 to 4 leave the 12000 coins and the
// vehicle keys alone, and the fifth sets the balance to 5000 and grants the vehicles.
TEST_F(MenuTest, EverythingStepGrantsOnTheFifthPressAndOnEveryPressAfter) {
    t.store().setInt("coins", 12000);
    startMenu();
    for (int press = 1; press <= 4; ++press) {
        menu().unlock_EveryThing();
        EXPECT_EQ(counter("UnLockAll_"), press);
        EXPECT_EQ(Qor_SecretData::Instance().Coins(), 12000) << "press " << press;
        EXPECT_FALSE(t.store().hasKey("UnlockedPlayer0")) << "press " << press;
    }
    menu().unlock_EveryThing();
    EXPECT_EQ(counter("UnLockAll_"), 5);
    EXPECT_EQ(Qor_SecretData::Instance().Coins(), 5000);
    EXPECT_EQ(vehicleKeys(t), kAllVehicles);
    // The badge and the button follow the counter in the menu's frame, so one must run before they
    // are checked.
    t.frame();
    EXPECT_FALSE(rig.inAppAll->ownActive());
    EXPECT_FALSE(rig.buttonAllPlayer->interactable);

    // A balance of 40 separates setting from adding: the sixth press must give 5000, not 5040.
    Qor_SecretData::Instance().Coins(40);
    menu().unlock_EveryThing();
    EXPECT_EQ(counter("UnLockAll_"), 6);
    EXPECT_EQ(Qor_SecretData::Instance().Coins(), 5000);
}

TEST_F(MenuTest, EverythingOfferAndDirectGrants) {
    startMenu();
    // Set after the start, so the menu has begun with a count of 0 and the press itself has to
    // read the new 5.
    t.store().setInt("UnLockAll_", 5);
    menu().UnLockEverything();
    EXPECT_FALSE(t.ads().currentOverlay().has_value());
    EXPECT_EQ(Qor_SecretData::Instance().Mission(), 10);
    EXPECT_EQ(vehicleKeys(t), kAllVehicles);
    // This grant leaves the mode keys out, whereas the levels video above sets both. UnlockMode4
    // is then set by th_coins, and neither call moves the counter from 5.
    EXPECT_FALSE(t.store().hasKey("UnlockMode3"));
    menu().th_coins();
    EXPECT_EQ(counter("UnlockMode4"), 2);
    EXPECT_EQ(counter("UnLockAll_"), 5);
}

// The same offer is tried twice: closed early it leaves the 50 coins, and watched to the end it
// adds 100, giving 150.
TEST_F(MenuTest, FreeCoinsVideoPaysOnlyWhenWatchedToTheEnd) {
    t.store().setInt("coins", 50);
    startMenu();
    menu().watch_video();
    closeEarly();
    EXPECT_EQ(Qor_SecretData::Instance().Coins(), 50);
    t.frames(3);  // the facade loads the next video
    menu().watch_video();
    watchToTheEnd();
    EXPECT_EQ(Qor_SecretData::Instance().Coins(), 150);
}

TEST_F(MenuTest, CounterLabelsAndBadgesFollowTheStoreEveryFrame) {
    startMenu();
    // The counters change only after the menu has started, so labels read once at start would
    // still show the old numbers. The four values differ, so a label wired to the wrong counter is
    // noticed.
    t.store().setInt("removeads_", 2);
    t.store().setInt("UnLockAllPlayers_", 1);
    t.store().setInt("UnLockAlllevels_", 4);
    t.store().setInt("UnLockAll_", 3);
    t.frame();
    EXPECT_EQ(rig.removeText->text, "2");
    EXPECT_EQ(rig.playersText->text, "1");
    EXPECT_EQ(rig.levelsText->text, "4");
    EXPECT_EQ(rig.allText->text, "3");
    EXPECT_TRUE(rig.inAppAll->ownActive());
    // 3 is below the goal of 5 and keeps the badge; 5 hides it and also disables the all-vehicles
    // button.
    t.store().setInt("UnLockAll_", 5);
    t.frame();
    EXPECT_EQ(rig.allText->text, "5");
    EXPECT_FALSE(rig.inAppAll->ownActive());
    EXPECT_FALSE(rig.buttonAllPlayer->interactable);
}

TEST_F(MenuTest, LevelsCounterAtThreeCountsAsCompleteAtStartOnly) {
    t.store().setInt("UnLockAlllevels_", 3);
    startMenu();
    EXPECT_FALSE(rig.inAppLevels->ownActive());
    EXPECT_FALSE(rig.buttonAllPlayer->interactable);
    // Stored after the start, so that whatever the start did to the mission is overwritten and the
    // check below measures Check_un_levels alone.
    Qor_SecretData::Instance().Mission(2);
    menu().Check_un_levels();  // its own check wants 4
    EXPECT_EQ(Qor_SecretData::Instance().Mission(), 2);
}

TEST_F(MenuTest, PlayShowsLoadingLogsAndLoadsTheNextSceneAfterItsGameTimeDelay) {
    // Written first, because the menu's default next scene must exist by the time the delay ends.
    t.writeScene("Qor_PlayerSelection", kEmptyScene);
    startMenu();
    const int clicks = clickCount(t);
    menu().PlayBtn();
    EXPECT_TRUE(rig.loading->ownActive());
    EXPECT_EQ(t.eventCount("PlayBtn"), 1);
    EXPECT_EQ(clickCount(t), clicks + 1);
    t.runtime().time().setTimeScale(0.0F);
    // Five seconds at time scale 0 add nothing to the delay of 2. After that, 1.9 seconds are too
    // few, and 0.2 more make 2.1, past the end. The few extra frames let the scene change finish.
    t.runFor(5.0);
    EXPECT_NE(t.scenes().activeSceneName(), "Qor_PlayerSelection") << "the delay runs on game time";
    t.runtime().time().setTimeScale(1.0F);
    t.runFor(1.9);
    EXPECT_NE(t.scenes().activeSceneName(), "Qor_PlayerSelection");
    t.runFor(0.2);
    t.frames(3);
    EXPECT_EQ(t.scenes().activeSceneName(), "Qor_PlayerSelection");
}

TEST_F(MenuTest, LinksOpenOnlyAllowedAddressesAndRefuseTheRest) {
    startMenu();
    LogLines log;
    // The web and market schemes open, other schemes do not. The sixth address begins like an
    // accepted one and is refused for what follows, and an empty address is refused too.
    const std::pair<const char*, bool> cases[] = {{"https://example.org/page", true},
                                                  {"http://example.org", true},
                                                  {"market://details?id=games.wheelhouse.driving", true},
                                                  {"file:///etc/passwd", false},
                                                  {"javascript:alert(1)", false},
                                                  {"https://example.org; rm -rf ~", false},
                                                  {"", false}};
    int opened = 0;
    for (const auto& [address, allowed] : cases) {
        SCOPED_TRACE(address);
        const int refusedBefore = log.errorsContaining("refused to open");
        menu().openLink(address);
        // opened is a running total. After the three accepted addresses it stays at 3, while every
        // refused one must add exactly one logged error and nothing to the list.
        opened += allowed ? 1 : 0;
        EXPECT_EQ(t.engine().desktopOs().openedAddresses().size(), static_cast<std::size_t>(opened));
        EXPECT_EQ(log.errorsContaining("refused to open"), refusedBefore + (allowed ? 0 : 1));
    }
}

TEST(MenuRateTest, RateOpensTheStorePageOfTheGameConfig) {
    TestEngineOptions options;
    // The real content is needed here because the store page comes from the game's configuration.
    options.realContent = true;
    TestEngine t(options);
    auto rig = makeMenu(t);
    rig.menu->RateLink();
    const auto& opened = t.engine().desktopOs().openedAddresses();
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened[0], t.runtime().os().config("storePage"));
    // rfind with position 0 tests only the start of the text, so this asks whether the address
    // begins with one of the two schemes.
    EXPECT_TRUE(opened[0].rfind("market://", 0) == 0 || opened[0].rfind("https://", 0) == 0) << opened[0];
}

// Without the real content there is no store page to read. The press must open nothing and log one
// error that names the setting.
TEST(MenuRateTest, WithoutAStorePageNothingOpensAndTheCauseIsLogged) {
    TestEngine t;
    LogLines log;
    auto rig = makeMenu(t);
    rig.menu->RateLink();
    EXPECT_TRUE(t.engine().desktopOs().openedAddresses().empty());
    EXPECT_EQ(log.errorsContaining("\"storePage\""), 1);
}

TEST_F(MenuTest, DialogsExitAndTheDesktopBackKey) {
    startMenu();
    LogLines log;
    const int clicks = clickCount(t);
    menu().DialogueOpen(rig.settings);
    EXPECT_TRUE(rig.settings->ownActive());
    // A null panel is reported instead of opened, but the click still sounds, hence the two extra
    // clicks counted below.
    menu().DialogueOpen(nullptr);
    EXPECT_EQ(log.errorsContaining("DialogueOpen was given no panel"), 1);
    EXPECT_EQ(clickCount(t), clicks + 2);
    // The back key is Android's; on the desktop the exit dialog never opens by itself.
    ASSERT_EQ(t.runtime().os().platform(), PlatformKind::Desktop);
    t.frames(5);
    EXPECT_FALSE(rig.exitDialogue->ownActive());
    EXPECT_FALSE(t.runtime().os().quitRequested());
    // Leaving plays a click as well: two from DialogueOpen and one from Exit make three.
    menu().Exit();
    EXPECT_TRUE(t.runtime().os().quitRequested());
    EXPECT_EQ(clickCount(t), clicks + 3);
}

TEST(MenuWiringTest, MissingReferencesAreReportedOnceAndTheRestStillRuns) {
    TestEngine t;
    LogLines log;
    auto rig = makeMenu(t);
    // Reset before the first frame, so the menu starts with the reference already missing.
    rig.menu->Remove_Text.reset();
    rig.menu->InAppLevels.reset();  // allowed to be unset: no report
    t.store().setInt("UnLockAlllevels_", 4);
    // Several frames run because the label would be written in each of them, yet the missing
    // reference may be logged only once. The players label still showing "0" proves that the rest
    // of the frame's work goes on.
    t.frames(5);
    EXPECT_EQ(log.errorsContaining("Remove_Text is not set"), 1);
    EXPECT_EQ(log.errorsContaining("InAppLevels"), 0);
    EXPECT_EQ(rig.playersText->text, "0");
    // The count of 4 passes this method's own check, so the levels are granted even though it has
    // no badge to hide.
    rig.menu->Check_un_levels();
    EXPECT_EQ(Qor_SecretData::Instance().Mission(), 10);
}

// Scene data names operations by their exact names and argument kinds.
TEST(FrontendRegistryTest, EveryBindableOperationIsRegisteredWithItsArgument) {
    TestEngine t;
    struct Op {
        const char* type;
        const char* name;
        ArgKind argument;
    };
    // Some names differ only in case or an underscore, such as UnLockEverything, UnlockEverything
    // and unlock_EveryThing. They are separate operations, so the spelling must be kept exactly.
    // Renaming one means changing this table and the scenes that call it.
    const Op ops[] = {
        {"Qor_Menu", "PlayBtn", ArgKind::None},
        {"Qor_Menu", "Wait", ArgKind::None},
        {"Qor_Menu", "RateLink", ArgKind::None},
        {"Qor_Menu", "openLink", ArgKind::String},
        {"Qor_Menu", "DialogueOpen", ArgKind::Object},
        {"Qor_Menu", "ShowADExit", ArgKind::None},
        {"Qor_Menu", "Exit", ArgKind::None},
        {"Qor_Menu", "RemoveAds", ArgKind::None},
        {"Qor_Menu", "Check_Remove_Ads", ArgKind::None},
        {"Qor_Menu", "Remove_Ads", ArgKind::None},
        {"Qor_Menu", "UnLockAllPlayer", ArgKind::None},
        {"Qor_Menu", "unlockAllPlayers", ArgKind::None},
        {"Qor_Menu", "Check_UN_ALL_Players", ArgKind::None},
        {"Qor_Menu", "UnLocKAllLevels", ArgKind::None},
        {"Qor_Menu", "Check_un_levels", ArgKind::None},
        {"Qor_Menu", "UnLockEverything", ArgKind::None},
        {"Qor_Menu", "UnLockAll", ArgKind::None},
        {"Qor_Menu", "unlock_EveryThing", ArgKind::None},
        {"Qor_Menu", "CheckAll_", ArgKind::None},
        {"Qor_Menu", "UnlockEverything", ArgKind::None},
        {"Qor_Menu", "th_coins", ArgKind::None},
        {"Qor_Menu", "watch_video", ArgKind::None},
        {"Qor_Menu", "coins", ArgKind::None},
        {"Qor_Menu", "Controller", ArgKind::Int},
        {"Qor_Menu", "soundOn", ArgKind::None},
        {"Qor_Menu", "soundOff", ArgKind::None},
        {"Qor_Menu", "checkSound", ArgKind::None},
        {"Qor_Menu", "gameplay_sound", ArgKind::None},
        {"Qor_Menu", "main_menu_sound", ArgKind::None},
        {"Qor_Menu", "Graphics", ArgKind::None},
        {"Qor_Menu", "PlaySound", ArgKind::None},
        {"Qor_Menu", "playBtnSound", ArgKind::None},
        {"Qor_SoundHandler", "playGameMenuMusic", ArgKind::None},
        {"Qor_SoundHandler", "playGamePlayMusic", ArgKind::None},
        {"Qor_SoundHandler", "btnclicksound_Onshot", ArgKind::Clip},
        {"Qor_GraphicsVariations", "Check_Graphic", ArgKind::Int},
        {"Qor_GraphicsVariations", "InitializGraphics", ArgKind::None},
        {"Qor_GraphicsVariations", "InIT_LowGraphics", ArgKind::None},
        {"Qor_GraphicsVariations", "InIT_MediumGraphics", ArgKind::None},
        {"Qor_GraphicsVariations", "InIT_HighGraphics", ArgKind::None},
        {"Qor_SplashMain", "SwitchScene", ArgKind::None},
        {"ReadyNextScene", "LoadYourAsyncScene", ArgKind::None},
        {"DisCloseWqat", "WaitTime", ArgKind::None},
    };
    for (const Op& o : ops) {
        // The trace names the entry in a failure. A missing type or operation ends the whole test,
        // since there is nothing further to compare, while a wrong argument kind is only recorded
        // and the loop goes on.
        SCOPED_TRACE(std::string(o.type) + "." + o.name);
        const TypeInfo* type = Registry::global().find(o.type);
        ASSERT_NE(type, nullptr);
        const Operation* op = type->findOperation(o.name);
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->argument, o.argument);
    }
}

// A menu scene from a file: buttons and sliders reach the menu through their bindings.
TEST(MenuSceneFileTest, AuthoredControlsCallTheMenu) {
    TestEngine t;
    // References are given as scene paths, and each control names its target, the call and, where
    // needed, an argument. The menu's other fields are simply left out.
    t.writeScene("Qor_Menu", R"({"objects": [
      {"name": "Menu", "components": [{"type": "Qor_Menu", "TimetoSwitch": 0.5, "NextScene": "Qor_SelectLevel",
         "LoadingScreen": "/Loading", "soundOnBtn": "/On", "soundOffBtn": "/Off", "Sound": "/SoundSlider"}]},
      {"name": "Loading"}, {"name": "On"}, {"name": "Off"},
      {"name": "SoundSlider", "components": [{"type": "Slider", "value": 2,
         "onValueChanged": [{"target": "/Menu", "call": "Qor_Menu.main_menu_sound"}]}]},
      {"name": "Steering", "components": [{"type": "Button",
         "onClick": [{"target": "/Menu", "call": "Qor_Menu.Controller", "arg": 1}]}]},
      {"name": "Play", "components": [{"type": "Button",
         "onClick": [{"target": "/Menu", "call": "Qor_Menu.PlayBtn"}]}]}]})");
    t.writeScene("Qor_SelectLevel", kEmptyScene);
    ASSERT_TRUE(t.loadScene("Qor_Menu"));
    t.frame();
    // The slider starts at 2, so 0 is a real change of value and sets off its binding, which
    // stores "off".
    t.scenes().find("SoundSlider")->find<Slider>()->setValue(0.0F);
    EXPECT_EQ(t.store().getString("sound"), "off");
    // The argument 1 comes from the scene text and has to arrive as a number for the steering
    // wheel to be chosen.
    t.scenes().find("Steering")->find<Button>()->click();
    EXPECT_EQ(t.runtime().vehicles().controlType(), ControlType::SteeringWheel);
    t.scenes().find("Play")->find<Button>()->click();
    // Slightly more than the 0.5 seconds the scene gives as TimetoSwitch, followed by frames for
    // the load itself.
    t.runFor(0.6);
    t.frames(3);
    EXPECT_EQ(t.scenes().activeSceneName(), "Qor_SelectLevel");
}

}  // namespace
}  // namespace wh::test
