// The vehicle selection screen: start-up, the refresh and its lock states,
// browsing, buying with coins or gems, the unlock-all videos, leaving, the
// per-frame easing and the settings sliders.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdk/LocalAdNetwork.h"
#include "engine/store/Store.h"
#include "game/frontend/FrontendRig.h"
#include "game/frontend/ReadyNextScene.h"
#include "game/progress/Qor_SecretData.h"
#include "game/vehicles/VehicleRig.h"

namespace wh::test {
namespace {

using Ids = std::vector<int>;
// Store key for the number of unlock-all videos watched. The tests below treat a stored 3 or more
// as reached.
constexpr const char* kCounter = "UnLockAllPlayers_";

// The engine is declared first because the sound handler and the rig are built from it. The table
// tests use SelectionCaseTest instead and build a new engine for each row, so that store entries
// and scene objects from one row can't affect the next.
class SelectionTest : public ::testing::Test {
protected:
    SelectionTest() : sound(makeSoundHandler(t)) {}

    // Adds the screen and runs its first frame.
    Qor_ModelsChoose& start(int current = 0) {
        Qor_ModelsChoose& c = rig.start(current);
        t.frame();
        return c;
    }
    std::string unlockKey(int id) { return t.store().getString("UnlockedPlayer" + std::to_string(id)); }
    // A missing key counts as 0.
    int counter() { return t.store().getInt(kCounter, 0); }
    // True needs three signs together: no play button, the price group on and the unlock-all image
    // drawn. Tests that expect a lock use the true result; a false one means that at least one
    // sign is gone.
    bool showsLocked() { return !rig.shows(rig.playBtn) && rig.priceObject->ownActive() && rig.unlockAllImage->drawn; }

    TestEngine t;
    SoundRig sound;
    SelectionRig rig{t};
};

// ---- start-up

TEST_F(SelectionTest, StartUpLogsAppliesStoredControlsResumesTimeAndShowsTheAuthoredVehicle) {
    makeAds(t);
    rig.addStandardVehicles();
    t.store().setInt("Ok", 1);
    t.store().setInt("selectedPlayer", 4);  // the last vehicle played; the screen does not reopen there
    // Time stopped and the listener paused is the state a paused game would leave behind. Start-up
    // has to undo both, or the screen would open frozen and silent.
    t.runtime().time().setTimeScale(0.0F);
    t.runtime().audio().setListenerPaused(true);
    start(1);
    EXPECT_EQ(t.eventCount("player selection"), 1);
    EXPECT_EQ(t.runtime().vehicles().controlType(), ControlType::SteeringWheel);
    EXPECT_FLOAT_EQ(t.runtime().time().timeScale(), 1.0F);
    EXPECT_FALSE(t.runtime().audio().listenerPaused());
    // The screen opens on index 1, the value given to start(), although the store names 4.
    EXPECT_EQ(rig.shownModels(), Ids{1});
    EXPECT_EQ(Qor_ModelsChoose::instance.get(), rig.screen);
    t.frame();
    ASSERT_EQ(t.ads().visibleBanners().size(), 1U);
    EXPECT_EQ(t.ads().visibleBanners()[0].anchor, AdAnchor::Top);
    // Below the unlock-all threshold the offer stays.
    EXPECT_TRUE(rig.offerPanel->ownActive());
    EXPECT_TRUE(rig.unlockAllButton->interactable);
}

TEST_F(SelectionTest, StartUpWithTheCounterReachedHidesTheOfferAndShowsPlayerObj) {
    rig.addStandardVehicles();
    // Exactly the threshold, and written before the start so that the first frame finds it.
    t.store().setInt(kCounter, 3);
    start();
    EXPECT_FALSE(rig.offerPanel->ownActive());
    EXPECT_FALSE(rig.unlockAllButton->interactable);
    EXPECT_TRUE(rig.playerObj->ownActive());
    EXPECT_FALSE(rig.uiData->ownActive()) << "start-up leaves UI_Data alone";
}

TEST_F(SelectionTest, AMissingPlayerObjIsSkippedQuietly) {
    rig.addStandardVehicles();
    t.store().setInt(kCounter, 3);
    Qor_ModelsChoose& c = rig.start();
    // Cleared after start() but before the first frame, so both the start-up path and the direct
    // check below run without the object.
    c.Player_Obj.reset();
    LogLines log;
    t.frame();
    c.Check_UN_ALL_Players();
    // The missing object must not stop the rest of the work: the offer panel still closes.
    EXPECT_EQ(log.errorsContaining("Player_Obj"), 0);
    EXPECT_FALSE(rig.offerPanel->ownActive());
}

TEST_F(SelectionTest, ControllerStoresOnlyTheTwoKnownControlTypes) {
    rig.addStandardVehicles();
    Qor_ModelsChoose& c = start();
    struct Case {
        int x;
        ControlType type;
        int stored;  // -1: nothing stored
    };
    // Only 1 and 2 are known. For 0 and 3 the type set before the call and the stored -1 have to
    // survive.
    const Case cases[] = {{2, ControlType::Buttons, 2},
                          {1, ControlType::SteeringWheel, 1},
                          {0, ControlType::SteeringWheel, -1},
                          {3, ControlType::SteeringWheel, -1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.x);
        // Both values are reset for each row, so a result left by the previous row can't pass for
        // this one.
        t.runtime().vehicles().setControlType(ControlType::SteeringWheel);
        t.store().setInt("Ok", -1);
        c.Controller(k.x);
        EXPECT_EQ(t.runtime().vehicles().controlType(), k.type);
        EXPECT_EQ(t.store().getInt("Ok", 0), k.stored);
    }
}

// ---- the refresh

TEST(SelectionCaseTest, RefreshShowsButtonsPriceAndOfferByUnlockMethodAndLockState) {
    struct Case {
        const char* name;
        bool coins, gems, purchased;
        bool buy, buyGems, play, price, offer, customize;
    };
    // Coins win when both methods are set: the coin button shows and the gem button stays hidden.
    // With neither method the vehicle is still locked and keeps its price and offer, but has no
    // buy button.
    const Case cases[] = {
        {"coins locked", true, false, false, true, false, false, true, true, false},
        {"gems locked", false, true, false, false, true, false, true, true, false},
        {"coins and gems locked", true, true, false, true, false, false, true, true, false},
        {"neither locked", false, false, false, false, false, false, true, true, false},
        {"coins unlocked", true, false, true, false, false, true, false, false, true},
        {"gems unlocked", false, true, true, false, false, true, false, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestEngine t;
        SelectionRig rig(t);
        // A filler for index 0, whose lock follows its own rule and ignores the store. The vehicle
        // under test sits at index 1 with id 5, so its key can't be confused with its index.
        rig.addVehicle({});
        PlayerAttributes p;
        p.playerID = 5;
        p.UnlockThroughCoins = k.coins;
        p.UnlockThroughGems = k.gems;
        p.CoinsPrice = 750;
        rig.addVehicle(p);
        // Written before the start, because the first refresh takes the lock state from the store.
        if (k.purchased) t.store().setString("UnlockedPlayer5", "Purchased");
        rig.start(1);
        t.frame();
        EXPECT_EQ(rig.shows(rig.buyButton), k.buy);
        EXPECT_EQ(rig.shows(rig.buyWithGems), k.buyGems);
        EXPECT_EQ(rig.shows(rig.playBtn), k.play);
        EXPECT_EQ(rig.priceObject->ownActive(), k.price);
        EXPECT_EQ(rig.unlockAllImage->drawn, k.offer);
        EXPECT_EQ(rig.unlockAllBadge->ownActive(), k.offer);
        EXPECT_EQ(rig.customize->ownActive(), k.customize);
        // The price text is filled in even for an unlocked vehicle; only the group around it is
        // hidden.
        EXPECT_EQ(rig.price->text, "750");
        EXPECT_EQ(rig.shownModels(), Ids{1});
    }
}

TEST_F(SelectionTest, WithoutCustomisationTheCustomiseButtonIsNeverTouched) {
    rig.addStandardVehicles();
    Qor_ModelsChoose& c = rig.start(1);
    // Set between start() and the first frame, so no refresh runs with customisation on. The
    // button is then hidden by hand, and moving to an unlocked vehicle, which would normally show
    // it, must leave it hidden.
    c.ifCustomization = false;
    rig.customize->setActive(false);
    t.frame();
    c.Previous();  // to the unlocked first vehicle
    EXPECT_FALSE(rig.customize->ownActive());
}

TEST(SelectionCaseTest, TheFirstVehicleKeepsItsAuthoredLockWhateverItsKeySays) {
    struct Case {
        bool authoredLocked;
        const char* stored;  // nullptr: no key
        bool locked;         // of entry 0, and then of entry 1 with the same key and authored lock
        bool secondLocked;
    };
    // From index 1 on, the key alone decides. An authored lock opens on "Purchased", and an
    // authored open vehicle closes without it or with another text. Entry 0 ignores the key both
    // ways, as the third row shows: it stays locked while entry 1 opens.
    const Case cases[] = {{false, nullptr, false, true},
                          {false, "Other", false, true},
                          {true, "Purchased", true, false},
                          {true, nullptr, true, true},
                          {false, "Purchased", false, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.authoredLocked ? "locked " : "open ") + (k.stored ? k.stored : "(none)"));
        TestEngine t;
        SelectionRig rig(t);
        PlayerAttributes p;
        p.Locked = k.authoredLocked;
        // Both entries get the same lock and the same stored text, so a different outcome can come
        // only from the position in the list.
        for (int id : {0, 1}) {
            p.playerID = id;
            rig.addVehicle(p);
            if (k.stored != nullptr) t.store().setString("UnlockedPlayer" + std::to_string(id), k.stored);
        }
        Qor_ModelsChoose& c = rig.start(0);
        t.frame();
        // The screen's own copy is read, since the rig's list keeps the authored value.
        EXPECT_EQ(c.Players[0].Locked, k.locked);
        EXPECT_EQ(c.Players[1].Locked, k.secondLocked);
    }
}

// ---- browsing

TEST_F(SelectionTest, BrowseButtonsHideAtTheEndsAndCallsPastAnEndAreRefused) {
    rig.addStandardVehicles();
    Qor_ModelsChoose& c = start(0);
    EXPECT_FALSE(rig.prevBtn->ownActive());
    EXPECT_TRUE(rig.nextBtn->ownActive());

    // The baseline for the click sound. A refused call must not play it, while an accepted one
    // plays it once.
    int clicks = clickCount(t);
    {
        // The inner scope ends this log before the second one is made further down.
        LogLines log;
        c.Previous();
        EXPECT_EQ(c.Current_, 0);
        EXPECT_EQ(rig.shownModels(), Ids{0});
        EXPECT_EQ(clickCount(t), clicks);
        EXPECT_EQ(log.errorsContaining("Previous from vehicle 0"), 1);
    }
    c.Next();
    EXPECT_EQ(c.Current_, 1);
    EXPECT_EQ(rig.shownModels(), Ids{1});
    EXPECT_TRUE(rig.prevBtn->ownActive());
    EXPECT_TRUE(rig.nextBtn->ownActive());
    // Raises the baseline along with the check, so the count stays in step with the accepted move.
    EXPECT_EQ(clickCount(t), ++clicks);

    // Five moves from index 1 reach 6, the last of the seven vehicles.
    for (int i = 0; i < 5; ++i) c.Next();
    EXPECT_EQ(c.Current_, 6);
    EXPECT_TRUE(rig.prevBtn->ownActive());
    EXPECT_FALSE(rig.nextBtn->ownActive());
    clicks = clickCount(t);
    LogLines log;
    c.Next();
    EXPECT_EQ(c.Current_, 6);
    EXPECT_EQ(rig.shownModels(), Ids{6});
    EXPECT_EQ(clickCount(t), clicks);
    EXPECT_EQ(log.errorsContaining("Next from vehicle 6"), 1);
}

TEST_F(SelectionTest, ACurrentOutsideTheListChangesNothingAndIsLogged) {
    rig.addStandardVehicles();
    t.store().setInt("coins", 5000);
    LogLines log;
    // Valid indices are 0 to 6. The refresh is what hides the other models, so all seven still
    // being active proves that it didn't run.
    Qor_ModelsChoose& c = start(9);
    EXPECT_EQ(rig.shownModels(), (Ids{0, 1, 2, 3, 4, 5, 6})) << "the refresh did not run";
    EXPECT_EQ(log.errorsContaining("the refresh skipped"), 1);

    // The log was opened before the start, so the one permitted line covers the first frame and
    // these five together.
    t.frames(5);
    EXPECT_EQ(log.errorsContaining("the bars stand still"), 1) << "once, not every frame";
    EXPECT_FLOAT_EQ(rig.speedBar->fillAmount(), 0.0F);

    // With no current vehicle, each of these must return without charging, storing, opening the
    // loading screen or moving the index.
    c.buyPlayer();
    c.PurchaseThoughVideoAd();
    c.PlayLevel();
    c.Next();
    c.Previous();  // to 8, still outside
    EXPECT_EQ(c.Current_, 9);
    EXPECT_EQ(t.store().getInt("coins", 0), 5000);
    EXPECT_FALSE(t.store().hasKey("selectedPlayer"));
    EXPECT_FALSE(rig.loading->ownActive());

    // Previous judges the index it would move to, not the one it leaves: 7 leads to 6, which is in
    // the list, while 9 led to 8, which isn't.
    c.Current_ = 7;  // one past the end: Previous brings it back into the list
    c.Previous();
    EXPECT_EQ(c.Current_, 6);
    EXPECT_EQ(rig.shownModels(), Ids{6});
}

// ---- buying

TEST(SelectionCaseTest, CoinVehicleIsBoughtWhenCoinsReachThePrice) {
    struct Case {
        int coins;
        bool bought;
    };
    // The price is 500. Exactly 500 is enough and leaves 0, 499 is one short, and 2000 leaves
    // 1500.
    for (const Case& k : {Case{500, true}, Case{499, false}, Case{2000, true}}) {
        SCOPED_TRACE(k.coins);
        TestEngine t;
        makeSoundHandler(t);
        SelectionRig rig(t);
        rig.addStandardVehicles();
        t.store().setInt("coins", k.coins);
        // Plenty of gems in every row, so a purchase that charged or accepted the wrong currency
        // would show.
        t.store().setInt("gems", 9999);
        Qor_ModelsChoose& c = rig.start(3);
        t.frame();
        if (k.bought) rig.noCash->setActive(true);  // left open by an earlier short attempt
        const int clicks = clickCount(t);
        c.buyPlayer();
        EXPECT_EQ(t.store().getInt("gems", 0), 9999);
        if (k.bought) {
            EXPECT_EQ(t.store().getInt("coins", -1), k.coins - 500);
            EXPECT_EQ(t.store().getString("UnlockedPlayer3"), "Purchased");
            EXPECT_FALSE(c.Players[3].Locked);
            EXPECT_TRUE(rig.shows(rig.playBtn));
            EXPECT_FALSE(rig.noCash->ownActive());
            // The click belongs to a completed purchase; the short attempt below opens the no-cash
            // panel without one.
            EXPECT_EQ(clickCount(t), clicks + 1);
        } else {
            EXPECT_EQ(t.store().getInt("coins", -1), k.coins);
            // A failed purchase leaves no key behind at all, so the next start finds the vehicle
            // locked as well.
            EXPECT_FALSE(t.store().hasKey("UnlockedPlayer3"));
            EXPECT_TRUE(c.Players[3].Locked);
            EXPECT_TRUE(rig.noCash->ownActive());
            EXPECT_EQ(clickCount(t), clicks);
        }
    }
}

TEST(SelectionCaseTest, GemVehicleIsPricedInGemsAndShortGemsDoNothing) {
    // One row at the price and one just below it. 40 gems buy the vehicle and leave 0, while 39
    // stay untouched.
    for (int gems : {40, 39}) {
        SCOPED_TRACE(gems);
        TestEngine t;
        SelectionRig rig(t);
        rig.addVehicle({});
        PlayerAttributes p;
        p.playerID = 1;
        p.UnlockThroughGems = true;
        // The gem price is read from the same field as the coin price. The 1000 coins below would
        // cover it, so they must still be there afterwards.
        p.CoinsPrice = 40;
        rig.addVehicle(p);
        t.store().setInt("coins", 1000);
        t.store().setInt("gems", gems);
        Qor_ModelsChoose& c = rig.start(1);
        t.frame();
        c.buyPlayer();
        EXPECT_EQ(t.store().getInt("coins", 0), 1000);
        EXPECT_FALSE(rig.noCash->ownActive()) << "short gems show no panel";
        const bool bought = gems >= 40;
        EXPECT_EQ(t.store().getInt("gems", -1), bought ? 0 : gems);
        EXPECT_EQ(t.store().getString("UnlockedPlayer1") == "Purchased", bought);
        EXPECT_EQ(c.Players[1].Locked, !bought);
    }
}

TEST_F(SelectionTest, AVehicleWithNoUnlockMethodCannotBeBought) {
    PlayerAttributes p;
    rig.addVehicle(p);
    p.playerID = 1;
    // A price of 0 doesn't make the vehicle free: without an unlock method there is no purchase to
    // make.
    p.CoinsPrice = 0;
    rig.addVehicle(p);
    Qor_ModelsChoose& c = start(1);
    c.buyPlayer();
    EXPECT_FALSE(t.store().hasKey("UnlockedPlayer1"));
    EXPECT_TRUE(c.Players[1].Locked);
}

TEST_F(SelectionTest, ANegativePriceIsRefused) {
    PlayerAttributes p;
    rig.addVehicle(p);
    p.playerID = 1;
    p.UnlockThroughCoins = true;
    // Subtracting this price would raise the balance from 10 to 60, so the purchase has to be
    // refused before the arithmetic.
    p.CoinsPrice = -50;
    rig.addVehicle(p);
    t.store().setInt("coins", 10);
    Qor_ModelsChoose& c = start(1);
    // Opened just before the purchase, so the count covers the refusal and nothing from start-up.
    LogLines log;
    c.buyPlayer();
    EXPECT_EQ(t.store().getInt("coins", 0), 10);
    EXPECT_FALSE(t.store().hasKey("UnlockedPlayer1"));
    EXPECT_EQ(log.errorsContaining("negative price"), 1);
}

TEST_F(SelectionTest, SingleVehicleAndFreeCoinOperationsNeedNoVideo) {
    rig.addStandardVehicles();
    Qor_ModelsChoose& c = start(2);
    // Called directly, this operation grants the shown vehicle at once. No ad service was set up
    // in this test.
    c.PurchaseThoughVideoAd();
    EXPECT_EQ(unlockKey(2), "Purchased");
    EXPECT_FALSE(c.Players[2].Locked);
    EXPECT_TRUE(rig.shows(rig.playBtn));

    // This is 47 below the largest 32-bit int. A larger grant would overflow a plain addition, so
    // the balance has to stop at 2147483647.
    t.store().setInt("coins", 2147483600);
    c.watch_video();
    EXPECT_EQ(t.store().getInt("coins", 0), 2147483647) << "stops at the limit";
    EXPECT_FALSE(t.ads().currentOverlay().has_value());
}

TEST_F(SelectionTest, UnlockAllPlayersUsesEachEntrysOwnId) {
    PlayerAttributes p;
    // None of these ids equals a list index, so keys written by index would be named differently
    // and the check on "UnlockedPlayer0" would catch them.
    for (int id : {10, 11, 12}) {
        p.playerID = id;
        rig.addVehicle(p);
    }
    Qor_ModelsChoose& c = start(1);
    ASSERT_TRUE(c.Players[1].Locked);
    c.unlockAllPlayers();
    for (int id : {10, 11, 12}) EXPECT_EQ(unlockKey(id), "Purchased") << id;
    EXPECT_FALSE(t.store().hasKey("UnlockedPlayer0"));
    // Besides writing the keys, the call refreshes the shown vehicle, so its lock and the play
    // button change without browsing.
    EXPECT_FALSE(c.Players[1].Locked);
    EXPECT_TRUE(rig.shows(rig.playBtn));
}

// ---- unlocking all vehicles

TEST_F(SelectionTest, TheThirdWatchedVideoUnlocksIdsZeroToSixAndTheShownLockOpensAtOnce) {
    admanager& ads = makeAds(t);
    // A video has to be ready before the offer is pressed; otherwise no overlay would appear and
    // the counter couldn't move.
    ASSERT_TRUE(waitForVideo(t, ads));
    rig.addStandardVehicles();
    // One short of the threshold, so a single video is enough to unlock.
    t.store().setInt(kCounter, 2);
    Qor_ModelsChoose& c = start(3);
    ASSERT_TRUE(showsLocked());

    c.UnLockAllPlayer();
    // The overlay is looked for one frame after the request. The counter is still 2 then, because
    // the reward comes only at the end of the video.
    t.frame();
    ASSERT_TRUE(t.ads().currentOverlay().has_value());
    EXPECT_EQ(counter(), 2) << "nothing before the video ends";
    t.runFor(1.5);

    EXPECT_EQ(counter(), 3);
    // The ids are a fixed range, and the standard vehicles use exactly these seven.
    for (int id = 0; id <= 6; ++id) EXPECT_EQ(unlockKey(id), "Purchased") << id;
    EXPECT_FALSE(rig.unlockAllButton->interactable);
    EXPECT_FALSE(rig.offerPanel->ownActive());
    // The video path opens UI_Data as well, unlike start-up and the plain check, which leave it
    // closed.
    EXPECT_TRUE(rig.uiData->ownActive());
    EXPECT_TRUE(rig.playerObj->ownActive());
    EXPECT_EQ(rig.counterText->text, "3");
    EXPECT_FALSE(showsLocked()) << "the shown vehicle's lock opens at once";
    // Browsing on shows that the unlock reached the next vehicle too, not just the one that was on
    // display.
    c.Next();
    EXPECT_FALSE(showsLocked());
}

TEST_F(SelectionTest, VideosBelowTheThresholdOnlyCount) {
    rig.addStandardVehicles();
    // The grant raises 1 to 2, still below 3, so no key is written and the offer stays open.
    t.store().setInt(kCounter, 1);
    Qor_ModelsChoose& c = start();
    c.UnlockPlayersRewardedAd();  // the grant without a video
    EXPECT_EQ(counter(), 2);
    EXPECT_FALSE(t.store().hasKey("UnlockedPlayer1"));
    EXPECT_TRUE(rig.unlockAllButton->interactable);
    EXPECT_TRUE(rig.offerPanel->ownActive());
}

TEST_F(SelectionTest, WithTheCounterReachedTheOfferWritesTheKeysAgainWithoutAVideo) {
    admanager& ads = makeAds(t);
    // With a video ready, a missing overlay can only mean that the reached counter skipped it.
    ASSERT_TRUE(waitForVideo(t, ads));
    rig.addStandardVehicles();
    t.store().setInt(kCounter, 3);
    Qor_ModelsChoose& c = start();
    c.UnLockAllPlayer();
    t.frame();
    EXPECT_FALSE(t.ads().currentOverlay().has_value());
    // The counter stays at 3, since the repeated unlock isn't counted as another video.
    EXPECT_EQ(counter(), 3);
    for (int id = 0; id <= 6; ++id) EXPECT_EQ(unlockKey(id), "Purchased") << id;
}

TEST_F(SelectionTest, AVideoClosedEarlyCountsNothing) {
    admanager& ads = makeAds(t);
    ASSERT_TRUE(waitForVideo(t, ads));
    rig.addStandardVehicles();
    t.store().setInt(kCounter, 2);
    Qor_ModelsChoose& c = start();
    c.UnLockAllPlayer();
    t.frame();
    ASSERT_TRUE(t.ads().closeOverlay());
    // As long as the run in which a full video pays out, so a reward arriving late would still be
    // noticed.
    t.runFor(1.5);
    EXPECT_EQ(counter(), 2);
    EXPECT_FALSE(t.store().hasKey("UnlockedPlayer1"));
}

TEST_F(SelectionTest, AVideoEndingAfterTheScreenIsGoneStillCounts) {
    admanager& ads = makeAds(t);
    ASSERT_TRUE(waitForVideo(t, ads));
    rig.addStandardVehicles();
    t.store().setInt(kCounter, 2);
    Qor_ModelsChoose& c = start();
    c.UnLockAllPlayer();
    t.frame();
    ASSERT_TRUE(t.ads().currentOverlay().has_value());
    // The controller and its widgets both go while the video is still running. From here on c
    // refers to a destroyed object and must not be used.
    t.scenes().destroy(*t.scenes().find("Selection"));
    t.scenes().destroy(*t.scenes().find("Canvas"));
    t.frame();
    // Confirms that the handle has let go before the reward arrives. The reward then has to work
    // through the store alone, with no screen to refresh.
    ASSERT_TRUE(Qor_ModelsChoose::instance.empty());
    t.runFor(1.5);
    EXPECT_EQ(counter(), 3);
    for (int id = 0; id <= 6; ++id) EXPECT_EQ(unlockKey(id), "Purchased") << id;
}

TEST_F(SelectionTest, CheckAppliesAReachedCounterWithoutTouchingUiData) {
    rig.addStandardVehicles();
    Qor_ModelsChoose& c = start();
    // Changed after start-up, so it is the explicit check that has to pick up the new value; 2 is
    // still below the threshold.
    t.store().setInt(kCounter, 2);
    c.Check_UN_ALL_Players();
    EXPECT_FALSE(t.store().hasKey("UnlockedPlayer0"));
    EXPECT_TRUE(rig.offerPanel->ownActive());

    // One past the threshold shows that the test is for at least 3, not for exactly 3.
    t.store().setInt(kCounter, 4);
    c.Check_UN_ALL_Players();
    for (int id = 0; id <= 6; ++id) EXPECT_EQ(unlockKey(id), "Purchased") << id;
    EXPECT_FALSE(rig.offerPanel->ownActive());
    EXPECT_TRUE(rig.playerObj->ownActive());
    EXPECT_FALSE(rig.unlockAllButton->interactable);
    EXPECT_FALSE(rig.uiData->ownActive());
}

// ---- leaving

TEST_F(SelectionTest, PlayStoresTheListIndexAndLoadsTheNextSceneAfterTheWait) {
    // The next scene needs a file to load from; the object in it proves at the end that the load
    // really happened.
    t.writeScene("Qor_SelectLevel", R"({"objects": [{"name": "LevelScreen"}]})");
    PlayerAttributes p;
    // The ids run backwards so that index and id differ: index 2 holds id 4.
    for (int id : {6, 5, 4, 3}) {
        p.playerID = id;
        rig.addVehicle(p);
    }
    // This value belongs to the class and outlives a single test, so a name left by an earlier one
    // would break the check before the wait is over.
    ReadyNextScene::NAME_Of_Scene.clear();
    Qor_ModelsChoose& c = start(2);
    const int clicks = clickCount(t);
    c.PlayLevel();
    EXPECT_EQ(t.store().getInt("selectedPlayer", -1), 2) << "the index, not the vehicle id 4";
    EXPECT_EQ(clickCount(t), clicks + 1);
    EXPECT_TRUE(rig.loading->ownActive());
    t.frame();
    EXPECT_EQ(rig.shownModels(), Ids{});
    // The wait is 2 seconds. This run ends before it and the next 0.6 seconds pass it, so the
    // switch is pinned between the two checks.
    t.runFor(1.5);
    EXPECT_TRUE(ReadyNextScene::NAME_Of_Scene.empty()) << "not before TimetoSwitch";
    EXPECT_FALSE(c.async);
    t.runFor(0.6);
    EXPECT_EQ(ReadyNextScene::NAME_Of_Scene, "Qor_SelectLevel");
    // The name is set first and the scene change follows, so a few frames are needed before the
    // new scene is active.
    t.frames(3);
    EXPECT_EQ(t.scenes().activeSceneName(), "Qor_SelectLevel");
    EXPECT_NE(t.scenes().find("LevelScreen"), nullptr);
}

TEST_F(SelectionTest, APlaySceneThatCannotLoadGivesTheScreenBack) {
    rig.addStandardVehicles();  // no scene file for Qor_SelectLevel
    Qor_ModelsChoose& c = start(1);
    LogLines log;
    c.PlayLevel();
    // Just past the 2-second wait, when the load is tried and fails. The loading screen must close
    // again and the same vehicle come back, or the player would be stuck.
    t.runFor(2.2);
    EXPECT_FALSE(rig.loading->ownActive());
    EXPECT_EQ(rig.shownModels(), Ids{1});
    EXPECT_EQ(log.errorsContaining("could not be loaded; staying on vehicle selection"), 1);
}

TEST_F(SelectionTest, BackShowsAnInterstitialAndLoadsThePreviousSceneAfterTheWait) {
    t.writeScene("Qor_Menu", R"({"objects": [{"name": "MenuScreen"}]})");
    admanager& ads = makeAds(t);
    // Gives the interstitial up to 30 frames to become ready. If it never does, the overlay check
    // below fails the test.
    for (int i = 0; i < 30 && !(ads.interstitial && ads.interstitial->canShow()); ++i) t.frame();
    rig.addStandardVehicles();
    Qor_ModelsChoose& c = start(1);
    const int clicks = clickCount(t);
    c.BackBtn();
    EXPECT_EQ(clickCount(t), clicks + 1);
    EXPECT_EQ(rig.shownModels(), Ids{});
    EXPECT_TRUE(rig.loading->ownActive());
    t.frame();
    auto overlay = t.ads().currentOverlay();
    ASSERT_TRUE(overlay.has_value());
    // Tells the interstitial apart from the rewarded video that the unlock offer shows.
    EXPECT_FALSE(overlay->rewarded());
    // Stays just short of the 2-second wait, and the next 0.3 seconds go past it. The two frames
    // after that let the scene change finish.
    t.runFor(1.9);
    EXPECT_EQ(t.scenes().activeSceneName(), "");
    t.runFor(0.3);
    t.frames(2);
    EXPECT_EQ(t.scenes().activeSceneName(), "Qor_Menu");
}

TEST_F(SelectionTest, CustomiseFiresItsEventWithAClick) {
    rig.addStandardVehicles();
    Qor_ModelsChoose& c = start();
    int fired = 0;
    // A listener stands in for the garage here; the showroom scene at the end attaches a real
    // binding to the same event.
    c.DoCustmiz.addListener([&] { ++fired; });
    const int clicks = clickCount(t);
    c.cutmizationActive();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(clickCount(t), clicks + 1);
}

// ---- per-frame easing

TEST(SelectionCaseTest, BarsEaseOncePerFrameWhateverTheFrameTime) {
    struct Case {
        float timeScale;
        float k;
    };
    // The step is 0.3 times the time scale and is capped at 1. A scale of 2 gives 0.6, 0 stops the
    // bars, and 5 would give 1.5, which becomes 1 and lands on the target instead of overshooting.
    const Case cases[] = {{1.0F, 0.3F}, {2.0F, 0.6F}, {0.0F, 0.0F}, {5.0F, 1.0F}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.timeScale);
        TestEngine t;
        SelectionRig rig(t);
        rig.addStandardVehicles();
        rig.start(2);  // speed 30, handling 22, acceleration 88
        t.frame();
        t.runtime().time().setTimeScale(k.timeScale);
        // Puts the bars on a common start after the first frame has already eased them once. The
        // three targets lie on both sides of 0.5, so easing is checked upwards and downwards.
        for (Image* bar : {rig.speedBar, rig.handlingBar, rig.accelerationBar}) bar->setFillAmount(0.5F);
        float speed = 0.5F;
        // The second frame is fifteen times as long as the first, yet the same step has to apply
        // to both.
        for (float dt : {1.0F / 60.0F, 0.25F}) {
            t.frame(dt);
            // The target is the stat divided by 100, so a speed of 30 gives 0.30. At normal time
            // the bar goes from 0.5 to 0.44 and then to 0.398.
            speed += (0.30F - speed) * k.k;
            EXPECT_NEAR(rig.speedBar->fillAmount(), speed, 1e-5F) << dt;
        }
        // Two steps written out, because the loop checked only the speed bar. At normal time
        // handling goes from 0.5 to 0.416 to 0.3572, and acceleration from 0.5 to 0.614 to 0.6938.
        const float once = 0.5F + (0.22F - 0.5F) * k.k;
        EXPECT_NEAR(rig.handlingBar->fillAmount(), once + (0.22F - once) * k.k, 1e-5F);
        const float acc = 0.5F + (0.88F - 0.5F) * k.k;
        EXPECT_NEAR(rig.accelerationBar->fillAmount(), acc + (0.88F - acc) * k.k, 1e-5F);
    }
}

TEST_F(SelectionTest, CounterLabelFollowsTheStoreEveryFrame) {
    rig.addStandardVehicles();
    start();
    EXPECT_EQ(rig.counterText->text, "0");
    // Written straight to the store with no call to the screen, so only the per-frame update can
    // bring it into the label.
    t.store().setInt(kCounter, 2);
    t.frame();
    EXPECT_EQ(rig.counterText->text, "2");
}

TEST_F(SelectionTest, CameraEasesBackToTheStartPoseOnlyWhilePosDefult) {
    rig.addStandardVehicles();
    // A quarter turn away from the camera's rotation, so the turn can be checked along with the
    // position.
    rig.camStart->transform().setRotation(eulerDegrees(Vec3(0.0F, 90.0F, 0.0F)));
    Qor_ModelsChoose& c = start();
    // The start frame ran with PosDefult false.
    EXPECT_FLOAT_EQ(rig.camera->transform().position().x, 10.0F);

    c.PosDefult = true;
    // Half the distance goes in one frame whatever its length: 10 becomes 5 in this half-second
    // frame, and 5 becomes 2.5 in the very short one below.
    t.frame(0.5F);
    EXPECT_NEAR(rig.camera->transform().position().x, 5.0F, 1e-4F);
    // The equal mix of no turn and 90 degrees, normalised, is a turn of 45 degrees.
    const Quat half = glm::normalize(identityRotation() * 0.5F + eulerDegrees(Vec3(0.0F, 90.0F, 0.0F)) * 0.5F);
    // A quaternion and its negative describe the same turn, so the dot product may be 1 or -1; its
    // absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(rig.camera->transform().rotation(), half)), 1.0F, 1e-5F);
    t.frame(1.0F / 120.0F);
    EXPECT_NEAR(rig.camera->transform().position().x, 2.5F, 1e-4F) << "half the rest each frame";

    // Stopped time has to stop the camera even while PosDefult is on.
    t.runtime().time().setTimeScale(0.0F);
    t.frame();
    EXPECT_NEAR(rig.camera->transform().position().x, 2.5F, 1e-4F) << "paused";
    t.runtime().time().setTimeScale(1.0F);
    // With time running again, only the flag can be what holds the camera still.
    c.PosDefult = false;
    t.frame();
    EXPECT_NEAR(rig.camera->transform().position().x, 2.5F, 1e-4F);
}

TEST_F(SelectionTest, RotationEasesTheShortWayWhateverTheSignOfTheTarget) {
    rig.addStandardVehicles();
    Qor_ModelsChoose& c = start();
    c.PosDefult = true;
    const Quat target = eulerDegrees(Vec3(0.0F, 60.0F, 0.0F));
    SceneObject* pose = rig.camStart;
    // Both signs name the same turn; the engine may keep either.
    for (float sign : {1.0F, -1.0F}) {
        SCOPED_TRACE(sign);
        rig.camera->transform().setRotation(identityRotation());
        // Multiplying by -1 keeps the turn but flips the sign. Mixing that directly with the
        // identity would give 150 degrees the other way round, so the easing has to allow for the
        // sign to reach 30.
        pose->transform().setRotation(target * sign);
        t.frame();
        const float angle = glm::degrees(glm::angle(rig.camera->transform().rotation()));
        // The reported angle can be either side of the full circle; taking the smaller of the two
        // folds 330 degrees back to 30.
        EXPECT_NEAR(std::min(angle, 360.0F - angle), 30.0F, 0.5F);
    }
}

// ---- sliders

TEST_F(SelectionTest, SoundSlidersSetOnlyTheListenerVolume) {
    rig.addStandardVehicles();
    Qor_ModelsChoose& c = start();
    struct Case {
        // A pointer to the slider's handler, so one loop can run both sound sliders.
        void (Qor_ModelsChoose::*handler)();
        Slider* slider;
        float value;
        float volume;
        int clicks;
        const char* line;
    };
    // The two sliders differ only at 0. The gameplay slider leaves the volume at 0.4 and plays a
    // click, while the other one mutes without a click. At 1 and 2 both set full volume.
    const Case cases[] = {
        {&Qor_ModelsChoose::gameplay_sound, rig.gameplaySound, 0.0F, 0.4F, 1, "Value is Zero..."},
        {&Qor_ModelsChoose::gameplay_sound, rig.gameplaySound, 1.0F, 1.0F, 0, "Value is One..."},
        {&Qor_ModelsChoose::gameplay_sound, rig.gameplaySound, 2.0F, 1.0F, 0, "Value is Two..."},
        {&Qor_ModelsChoose::main_menu_sound, rig.sound, 0.0F, 0.0F, 0, "Value is Zero..."},
        {&Qor_ModelsChoose::main_menu_sound, rig.sound, 1.0F, 1.0F, 0, "Value is One..."},
        {&Qor_ModelsChoose::main_menu_sound, rig.sound, 2.0F, 1.0F, 0, "Value is Two..."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        // A value that no slider position sets, so an untouched volume can be told from one that
        // was written.
        t.runtime().audio().setListenerVolume(0.4F);
        // Set without notifying, so the handler runs only once, through the direct call below.
        k.slider->setValueWithoutNotify(k.value);
        const int clicks = clickCount(t);
        LogLines log;
        (c.*k.handler)();
        EXPECT_FLOAT_EQ(t.runtime().audio().listenerVolume(), k.volume);
        EXPECT_EQ(clickCount(t), clicks + k.clicks);
        EXPECT_EQ(log.count(k.line, false), 1);
    }
    // The volume change is for the running session only and leaves no setting behind.
    EXPECT_FALSE(t.store().hasKey("sound"));
}

TEST_F(SelectionTest, GraphicsSliderFollowsTheGraphicsRule) {
    rig.addStandardVehicles();
    Qor_ModelsChoose& c = start();
    // The quality level is one more than the slider value: 0, 1 and 2 give 1, 2 and 3.
    for (const auto& [value, level] : {std::pair{0.0F, 1}, std::pair{1.0F, 2}, std::pair{2.0F, 3}}) {
        rig.graphics->setValueWithoutNotify(value);
        c.Graphics();
        EXPECT_EQ(t.runtime().graphics().qualityLevel(), level) << value;
    }
    EXPECT_FALSE(t.store().hasKey("QualityLevel"));
}

TEST_F(SelectionTest, SlidersCopyTheMainMenusSlidersWithoutActingOnThem) {
    // The menu must exist before start(), which looks for it. Its three values differ from the
    // ones given to this screen's sliders, so each copy is visible.
    MenuRig menu = makeMenu(t);
    menu.gameplaySound->setValueWithoutNotify(0.0F);
    menu.sound->setValueWithoutNotify(2.0F);
    menu.graphic->setValueWithoutNotify(1.0F);
    rig.gameplaySound->setValueWithoutNotify(2.0F);
    rig.sound->setValueWithoutNotify(0.0F);
    rig.graphics->setValueWithoutNotify(0.0F);
    int fired = 0;
    // Added before the start to catch any notification sent while the values are copied.
    for (Slider* s : {rig.gameplaySound, rig.sound, rig.graphics}) s->onValueChanged.addListener([&] { ++fired; });
    rig.addStandardVehicles();
    t.runtime().audio().setListenerVolume(0.4F);
    // No frame follows, so the copying has to be done by the activation itself.
    rig.start();
    EXPECT_FLOAT_EQ(rig.gameplaySound->value(), 0.0F);
    EXPECT_FLOAT_EQ(rig.sound->value(), 2.0F);
    EXPECT_FLOAT_EQ(rig.graphics->value(), 1.0F);
    EXPECT_EQ(fired, 0);
    // The copied gameplay value would click and the copied sound value of 2 would set full volume
    // if the handlers ran; 0.4 shows that they didn't.
    EXPECT_FLOAT_EQ(t.runtime().audio().listenerVolume(), 0.4F);
}

TEST_F(SelectionTest, WithoutAMainMenuTheSlidersKeepTheirAuthoredValues) {
    rig.gameplaySound->setValueWithoutNotify(1.0F);
    rig.sound->setValueWithoutNotify(2.0F);
    rig.addStandardVehicles();
    // With no menu in the scene there is nothing to copy, and the values set above have to survive
    // activation.
    rig.start();
    EXPECT_FLOAT_EQ(rig.gameplaySound->value(), 1.0F);
    EXPECT_FLOAT_EQ(rig.sound->value(), 2.0F);
}

}  // namespace
}  // namespace wh::test

namespace wh::test {
namespace {

// The showroom as a scene file: every field of the three components and
// their records loads by name, and the bindings reach the registered operations.
constexpr const char* kShowroomScene = R"({"objects": [
  {"name": "Canvas", "children": [
    {"name": "Loading", "active": false},
    {"name": "Speed", "components": [{"type": "Image"}]},
    {"name": "Handling", "components": [{"type": "Image"}]},
    {"name": "Accel", "components": [{"type": "Image"}]},
    {"name": "Play", "components": [{"type": "Button",
        "onClick": [{"target": "/Selection", "call": "Qor_ModelsChoose.PlayLevel"}]}]},
    {"name": "Next"}, {"name": "Prev"},
    {"name": "Buy", "components": [{"type": "Button"}]},
    {"name": "BuyGems", "components": [{"type": "Button"}]},
    {"name": "Video", "components": [{"type": "Button"}]},
    {"name": "Price", "components": [{"type": "Label"}]},
    {"name": "PriceGroup"},
    {"name": "UnlockAll", "components": [{"type": "Image"}, {"type": "Button",
        "onClick": [{"target": "/Selection", "call": "Qor_ModelsChoose.UnLockAllPlayer"}]}],
     "children": [{"name": "Badge"}]},
    {"name": "Customise", "components": [{"type": "Button",
        "onClick": [{"target": "/Selection", "call": "Qor_ModelsChoose.cutmizationActive"}]}]},
    {"name": "Counter", "components": [{"type": "Label"}]},
    {"name": "NoCash", "active": false},
    {"name": "Offer"},
    {"name": "UiData"},
    {"name": "Wheel", "components": [{"type": "Button",
        "onClick": [{"target": "/Selection", "call": "Qor_ModelsChoose.Controller", "arg": 1}]}]},
    {"name": "SoundA", "components": [{"type": "Slider"}]},
    {"name": "SoundB", "components": [{"type": "Slider"}]},
    {"name": "SoundC", "components": [{"type": "Slider"}]}
  ]},
  {"name": "Camera"}, {"name": "CamStart"},
  {"name": "Showroom", "children": [
    {"name": "Car", "active": false, "components": [{"type": "Qor_ModelUpdation", "playerID": 0,
        "defaultColor": [0.9, 0.1, 0.1, 1], "tyres": [{"name": "front", "Models": ["/Showroom/Car/T0", "/Showroom/Car/T1"]}],
        "spoilers": ["/Showroom/Car/S0"], "decals": [], "activeTyresID": 0, "activeSpoilerID": 0, "activeDecalsID": 0}],
     "children": [{"name": "T0"}, {"name": "T1"}, {"name": "S0"}]},
    {"name": "Van", "active": false, "components": [{"type": "Qor_ModelUpdation", "playerID": 1}]}
  ]},
  {"name": "Selection", "components": [{"type": "Qor_ModelsChoose",
    "PreviousScene": "Qor_Menu", "NextScene": "Qor_SelectLevel", "TimetoSwitch": 1.5,
    "Players": [
      {"playerID": 0, "PlayerObject": "/Showroom/Car", "Speed": 40, "Health": 50, "Acceleration": 60, "Locked": false,
       "UnlockThroughGems": false, "UnlockThroughWatchVideo": false, "UnlockThroughCoins": false, "CoinsPrice": 0,
       "playerStats": "car"},
      {"playerID": 1, "PlayerObject": "/Showroom/Van", "Speed": 70, "Health": 30, "Acceleration": 20,
       "UnlockThroughCoins": true, "CoinsPrice": 1200}],
    "UI_Data": "/Canvas/UiData", "ifCustomization": true,
    "DoCustmiz": [{"target": "/Garage", "call": "Qor_ChangingModels.buttonmusicPlay"}],
    "MoveBackToSelctionOfPlayer": [],
    "Selection_UI": {"LoadingScreen": "/Canvas/Loading", "Speed_Bar": "/Canvas/Speed", "Handling_Bar": "/Canvas/Handling",
       "Acceleration_Bar": "/Canvas/Accel", "PlayBtn": "/Canvas/Play", "NextBtn": "/Canvas/Next", "PrevBtn": "/Canvas/Prev",
       "BuyButton": "/Canvas/Buy", "buywithGems": "/Canvas/BuyGems", "PurchaseThoughVideoAd": "/Canvas/Video",
       "playerPrice": "/Canvas/Price", "priceObject": "/Canvas/PriceGroup", "unlockAllPlayersBtn": "/Canvas/UnlockAll",
       "customizedButton": "/Canvas/Customise"},
    "Current_": 1, "mainCamera": "/Camera", "camStartPos": "/CamStart", "PosDefult": true, "Player_Obj": null,
    "PlayerUNiappsPanel": "/Canvas/Offer", "CurrenAdPlayerText": "/Canvas/Counter", "Infu_Cash": "/Canvas/NoCash",
    "Gameplay_Sound": "/Canvas/SoundA", "Sound": "/Canvas/SoundB", "Graphices": "/Canvas/SoundC",
    "Iap": null, "Player_Data": null, "Watch_Video": null}]},
  {"name": "Garage", "active": false, "components": [{"type": "Qor_ChangingModels",
    "defaultColor": "/Canvas/Speed", "allColors": [[1, 1, 1, 1], "#3366ffff"], "UI_ColorsObj": [],
    "Players": [{"playerMat": [null]}, {"playerMat": []}],
    "UI_of_Tyres": [], "UI_of_Spoilers": [], "Decals_UI": [],
    "Purchasing_successful": "/Canvas/UiData", "No_Cash": "/Canvas/NoCash",
    "buy_button_of_colors": "/Canvas/Buy", "buyTyresBtn": "/Canvas/Buy", "buySpoilerBtn": "/Canvas/Buy",
    "buyDecalsBtn": "/Canvas/Buy", "colorBar": "/Canvas/Offer", "tyreBar": "/Canvas/Offer",
    "cameraColorPosition": "/CamStart", "cameraTyrePosition": "/CamStart", "cameraSpoilerPosition": "/CamStart",
    "cameraDecalsPosition": "/CamStart", "colorPosition": false, "tyrePosition": false, "spoilerPosition": false,
    "decalsPosition": false, "activeColorID": 0}]}
]})";

TEST(ShowroomSceneTest, TheAuthoredShowroomLoadsAndStartsOnTheAuthoredVehicle) {
    TestEngine t;
    // Goes through a real scene file and the loader, unlike the rigs, which set the fields in
    // code. A field or operation that isn't registered under its authored name shows up here.
    t.writeScene("Qor_PlayerSelection", kShowroomScene);
    ASSERT_TRUE(t.loadScene("Qor_PlayerSelection"));
    t.frame();
    Qor_ModelsChoose* c = Qor_ModelsChoose::instance.get();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->Players.size(), 2U);
    EXPECT_EQ(c->Players[1].CoinsPrice, 1200);
    EXPECT_EQ(c->Players[0].playerStats, "car");
    EXPECT_EQ(c->NextScene, Scenes::Qor_SelectLevel);
    EXPECT_FLOAT_EQ(c->TimetoSwitch, 1.5F);
    // The list of bindings comes from the file too; its one entry points at the garage component.
    EXPECT_EQ(c->DoCustmiz.bindings.size(), 1U);
    // The refresh ran on the authored vehicle: the van is shown, locked, at its price.
    EXPECT_TRUE(t.scenes().findByPath("/Showroom/Van")->ownActive());
    // Both models are authored inactive, so the active van proves that the refresh switched it on,
    // and the car shows that the other model stays hidden.
    EXPECT_FALSE(t.scenes().findByPath("/Showroom/Car")->ownActive());
    EXPECT_EQ(t.scenes().findByPath("/Canvas/Price")->find<Label>()->text, "1200");
    EXPECT_FALSE(t.scenes().findByPath("/Canvas/Play")->ownActive());
    // Showing the van also makes its own component the current instance, although the car comes
    // first in the scene.
    EXPECT_EQ(Qor_ModelUpdation::instance.get(), t.scenes().findByPath("/Showroom/Van")->find<Qor_ModelUpdation>());

    // Clicks the authored button instead of calling the operation, so the path, the operation name
    // and the argument 1 all have to be resolved from the file.
    t.scenes().findByPath("/Canvas/Wheel")->find<Button>()->click();
    EXPECT_EQ(t.store().getInt("Ok", 0), 1);
    // The garage is authored inactive, yet its fields are loaded and can be read without opening
    // the panel.
    auto* garage = t.scenes().findByPath("/Garage")->find<Qor_ChangingModels>();
    ASSERT_EQ(garage->allColors.size(), 2U);
    // The second colour is written as a hex string and the first as an array, so both forms have
    // to load; the blue part "ff" becomes 1.
    EXPECT_NEAR(garage->allColors[1].b, 1.0F, 1e-6F);
    EXPECT_EQ(garage->Players.size(), 2U);
}

}  // namespace
}  // namespace wh::test
