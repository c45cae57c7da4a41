// The unlock-offers panel: counters on show, badges and buttons of completed
// offers, grants, the everything video and the coin packs.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/sdk/LocalAdNetwork.h"
#include "engine/store/Store.h"
#include "game/monetisation/Qor_ShopManging.h"
#include "game/monetisation/admanager.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/ui.h"
#include "support/LogLines.h"
#include "support/RewardedVideos.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

// Drives the offers panel against a real store and ad facade, and reads the results back from
// stored keys, labels, badges and buttons. Each offer has a stored counter that tests preset, and
// the panel compares it with a threshold, both on activation and on each frame. Videos follow a
// fixed path: ready the ads, call the panel's operation, watch to the end, then wait for the next
// video before calling again. The panel must be wired before it is activated, so tests open it
// through the fixture.
struct Counters {
    int removeAds = 0;
    int players = 0;
    int levels = 0;
    int everything = 0;
};

class ShopPanelTest : public ::testing::Test {
protected:
    // Writes all four keys, zeros included, so a later call in the same test also resets the
    // counters it does not name.
    void setCounters(const Counters& c) {
        t.store().setInt("removeads_", c.removeAds);
        t.store().setInt("UnLockAllPlayers_", c.players);
        t.store().setInt("UnLockAlllevels_", c.levels);
        t.store().setInt("UnLockAll_", c.everything);
    }

    // Builds the panel switched off, wires it, then switches it on.
    Qor_ShopManging& openPanel() {
        SceneObject& root = t.object("Shop");
        // Activation already reads the counters and sets the buttons, so the handles assigned
        // below must be in place before the object is switched on.
        root.setActive(false);
        auto& p = root.addComponent<Qor_ShopManging>();
        auto label = [&](const char* n) { return t.object(n, &root).addComponent<Label>().handle<Label>(); };
        auto button = [&](const char* n) { return t.object(n, &root).addComponent<Button>().handle<Button>(); };
        // A badge is an object and not a component, because the panel hides it by switching the
        // object off.
        auto badge = [&](const char* n) { return t.object(n, &root).handle(); };
        p.RemoveAds = label("RemoveAdsText");
        p.PlayerUN = label("PlayersText");
        p.LEVELSUN = label("LevelsText");
        p.allSUN = label("AllText");
        p.ButtonRemoveAd = button("RemoveAdsButton");
        p.ButtonAllPlyaer = button("PlayersButton");
        p.ButtonAllPlyaerlevel = button("LevelsButton");
        p.ButtonAll = button("AllButton");
        p.InAppRemove_ = badge("RemoveAdsBadge");
        p.InAppPlAYER = badge("PlayersBadge");
        p.InAppLevels = badge("LevelsBadge");
        p.InAppall = badge("AllBadge");
        root.setActive(true);
        return p;
    }

    admanager& readyAds() { return test::readyAds(t); }
    void waitForVideo(admanager& ads) { ASSERT_TRUE(test::waitForVideo(t, ads)); }
    void watchToEnd() { test::watchToEnd(t); }
    bool allPlayersPurchased() {
        // The vehicle keys run from UnlockedPlayer0 to UnlockedPlayer6, and one that is absent or
        // holds other text makes the answer false.
        for (int n = 0; n < 7; ++n) {
            if (t.store().getString("UnlockedPlayer" + std::to_string(n)) != "Purchased") return false;
        }
        return true;
    }
    // Looks for the key and not for its text, so any write to a vehicle key counts as a grant,
    // whatever was stored.
    bool anyPlayerPurchased() {
        for (int n = 0; n < 7; ++n) {
            if (t.store().hasKey("UnlockedPlayer" + std::to_string(n))) return true;
        }
        return false;
    }

    TestEngine t;
};

struct BadgeCase {
    const char* name;
    Counters counters;
    // Shown badges and interactable buttons after a frame: remove ads, all
    // vehicles, all levels, everything.
    std::vector<bool> badges;
    std::vector<bool> buttons;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in a
// failure instead of its raw bytes.
void PrintTo(const BadgeCase& c, std::ostream* os) { *os << c.name; }

class ShopBadgeTest : public ShopPanelTest, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(ShopBadgeTest, CompletedOffersLoseTheirBadgeAndButton) {
    const BadgeCase& c = GetParam();
    setCounters(c.counters);
    auto& p = openPanel();
    t.frame();
    // Both arrays follow the order of the vectors in BadgeCase, so index 1 is the all-vehicles
    // offer in each of them.
    const SceneObject* badges[] = {p.InAppRemove_.get(), p.InAppPlAYER.get(), p.InAppLevels.get(), p.InAppall.get()};
    const Button* buttons[] = {p.ButtonRemoveAd.get(), p.ButtonAllPlyaer.get(), p.ButtonAllPlyaerlevel.get(),
                               p.ButtonAll.get()};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(badges[i]->ownActive(), c.badges[i]) << "badge " << i;
        EXPECT_EQ(buttons[i]->interactable, c.buttons[i]) << "button " << i;
    }
    EXPECT_EQ(p.RemoveAds->text, std::to_string(c.counters.removeAds));
    EXPECT_EQ(p.PlayerUN->text, std::to_string(c.counters.players));
    EXPECT_EQ(p.LEVELSUN->text, std::to_string(c.counters.levels));
    EXPECT_EQ(p.allSUN->text, std::to_string(c.counters.everything));
}

// The cases fix the thresholds at 5 for remove ads, 3 for vehicles, 4 for levels and 5 for
// everything. NothingComplete sits one below each of them with 4, 2, 3 and 4, while the 9s show
// that a counter beyond its threshold still counts as complete.
INSTANTIATE_TEST_SUITE_P(
    Badges, ShopBadgeTest,
    ::testing::Values(
        BadgeCase{"NothingComplete", {4, 2, 3, 4}, {true, true, true, true}, {true, true, true, true}},
        // Without ads the all-vehicles badge goes too, though its button stays.
        BadgeCase{"RemoveAdsComplete", {5, 0, 0, 0}, {false, false, true, true}, {false, true, true, true}},
        BadgeCase{"PlayersComplete", {0, 3, 0, 0}, {true, false, true, true}, {true, false, true, true}},
        BadgeCase{"LevelsComplete", {0, 0, 4, 0}, {true, true, false, true}, {true, true, false, true}},
        BadgeCase{"LevelsAtThreeStillOpen", {0, 0, 3, 0}, {true, true, true, true}, {true, true, true, true}},
        BadgeCase{"EverythingComplete", {0, 0, 0, 5}, {true, true, true, false}, {true, true, true, false}},
        BadgeCase{"AllPastTheirThresholds", {9, 9, 9, 9}, {false, false, false, false}, {false, false, false, false}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(ShopPanelTest, ActivationDisablesCompletedOffersBeforeTheFirstFrame) {
    setCounters({5, 3, 4, 5});
    auto& p = openPanel();
    // No frame has run yet, so these states come from activation alone.
    EXPECT_FALSE(p.ButtonRemoveAd->interactable);
    EXPECT_FALSE(p.ButtonAllPlyaer->interactable);
    EXPECT_FALSE(p.ButtonAllPlyaerlevel->interactable);
    EXPECT_FALSE(p.ButtonAll->interactable);
}

TEST_F(ShopPanelTest, CountersChangedElsewhereShowOnTheNextFrame) {
    auto& p = openPanel();
    t.frame();
    EXPECT_EQ(p.allSUN->text, "0");
    // The write bypasses the panel, so the new value can show only if the panel reads the store
    // again on the next frame.
    t.store().setInt("UnLockAll_", 5);
    t.frame();
    EXPECT_EQ(p.allSUN->text, "5");
    EXPECT_FALSE(p.InAppall->ownActive());
    EXPECT_FALSE(p.ButtonAll->interactable);
}

TEST_F(ShopPanelTest, CompletedOffersGrantAgainAndOpenOnesGrantNothing) {
    // The facade is added without readying a video, so what is granted below comes from the
    // counters.
    auto& ads = t.object("Ads").addComponent<admanager>();
    auto& p = openPanel();

    // The first three counters are one short of their thresholds: 4 of 5, 2 of 3 and 3 of 4.
    setCounters({4, 2, 3, 0});
    p.removeAds();
    p.unlockAllPlayers();
    p.unlockAllLevels();
    // The grant writes two keys that differ only in case, so both are checked, here for absence
    // and below for the value 1.
    EXPECT_FALSE(t.store().hasKey("removeads"));
    EXPECT_EQ(t.store().getInt("REMOVEADS", 0), 0);
    EXPECT_FALSE(anyPlayerPurchased());
    EXPECT_FALSE(t.store().hasKey("Level"));

    setCounters({5, 3, 4, 5});
    p.removeAds();
    EXPECT_EQ(t.store().getInt("removeads", 0), 1);
    EXPECT_EQ(t.store().getInt("REMOVEADS", 0), 1);
    EXPECT_FALSE(ads.CanShowAds());
    p.unlockAllPlayers();
    EXPECT_TRUE(allPlayersPurchased());
    p.unlockAllLevels();
    EXPECT_EQ(t.store().getInt("Level", 1), 10);
    // Lowers Level from 10 to 3, so the 21 read next has to be the work of the everything grant.
    t.store().setInt("Level", 3);
    p.unlockEverything();
    EXPECT_EQ(t.store().getInt("Level", 1), 21);
    // A completed offer is granted straight away, with no video opened.
    EXPECT_FALSE(t.ads().currentOverlay().has_value());
}

TEST_F(ShopPanelTest, EverythingVideoMovesTheCounterAndTheFifthGrants) {
    auto& ads = readyAds();
    // Starting at 3, the first video brings the counter to 4, which grants nothing, and the second
    // brings it to 5, which is the threshold.
    t.store().setInt("UnLockAll_", 3);
    auto& p = openPanel();

    p.unlockEverything();
    watchToEnd();
    EXPECT_EQ(t.store().getInt("UnLockAll_", 0), 4);
    EXPECT_FALSE(anyPlayerPurchased());
    EXPECT_FALSE(t.store().hasKey("Level"));
    EXPECT_EQ(p.allSUN->text, "4");

    // Each purchase call needs a loaded video of its own, so the test waits for the next one here.
    waitForVideo(ads);
    p.unlockEverything();
    watchToEnd();
    EXPECT_EQ(t.store().getInt("UnLockAll_", 0), 5);
    EXPECT_EQ(t.store().getInt("Level", 1), 21);
    EXPECT_TRUE(allPlayersPurchased());
    EXPECT_FALSE(p.InAppall->ownActive());
    EXPECT_FALSE(p.ButtonAll->interactable);
}

TEST_F(ShopPanelTest, VideoClosedEarlyCountsNothing) {
    readyAds();
    // One short of 5, so a closed video that was counted by mistake would show up both in the
    // counter and as a grant.
    t.store().setInt("UnLockAll_", 4);
    auto& p = openPanel();
    p.unlockEverything();
    t.frames(10);
    // Makes sure the video is still on screen after ten frames, otherwise the close below would
    // not be an early one.
    ASSERT_TRUE(t.ads().currentOverlay().has_value());
    ASSERT_TRUE(t.ads().closeOverlay());
    t.runFor(2.0);
    EXPECT_EQ(t.store().getInt("UnLockAll_", 0), 4);
    EXPECT_FALSE(anyPlayerPurchased());
    EXPECT_TRUE(p.InAppall->ownActive());
}

TEST_F(ShopPanelTest, HundredCoinPackPaysOneVideo) {
    readyAds();
    // A balance that is not zero shows that the pack adds to it: 40 + 100 = 140.
    t.store().setInt("coins", 40);
    auto& p = openPanel();
    p.HundredCoins();
    watchToEnd();
    EXPECT_EQ(t.store().getInt("coins", 0), 140);
}

TEST_F(ShopPanelTest, BigCoinPacksPayOnTheSecondVideoAndStartOver) {
    struct Pack {
        // A pointer to member lets one loop call either pack's operation on the same panel.
        void (Qor_ShopManging::*buy)();
        const char* key;
        int coins;
    };
    const Pack packs[] = {{&Qor_ShopManging::ThousandCoins, "Thousand_", 1000},
                          {&Qor_ShopManging::FiveThousandCoins, "FiveThousand_", 5000}};
    auto& ads = readyAds();
    auto& p = openPanel();
    for (const Pack& pack : packs) {
        SCOPED_TRACE(pack.key);
        // Resets the balance for each pack, so the expected totals are 1010 and 5010 and do not
        // build on each other.
        t.store().setInt("coins", 10);
        (p.*pack.buy)();
        watchToEnd();
        // The first video is only counted: the key goes to 1 and the balance stays at 10. The
        // second pays the coins and puts the key back to 0, so the next purchase needs two videos
        // again.
        EXPECT_EQ(t.store().getInt(pack.key, 0), 1);
        EXPECT_EQ(t.store().getInt("coins", 0), 10);
        waitForVideo(ads);
        (p.*pack.buy)();
        watchToEnd();
        EXPECT_EQ(t.store().getInt(pack.key, 0), 0);
        EXPECT_EQ(t.store().getInt("coins", 0), 10 + pack.coins);
        waitForVideo(ads);
    }
}

TEST_F(ShopPanelTest, PackVideosCountedEarlierArePaidWithoutAnotherVideo) {
    readyAds();
    // Two videos are already on record, which is what this pack costs, so the call pays 5000 at
    // once and clears the count.
    t.store().setInt("FiveThousand_", 2);
    auto& p = openPanel();
    p.FiveThousandCoins();
    EXPECT_FALSE(t.ads().currentOverlay().has_value());
    EXPECT_EQ(t.store().getInt("coins", 0), 5000);
    EXPECT_EQ(t.store().getInt("FiveThousand_", 0), 0);
}

TEST_F(ShopPanelTest, AddCoinsAddsAndNotifiesAndRefusesNegativeAmounts) {
    LogLines log;
    int notified = 0;
    // The listener captures a local variable and joins a list that outlives the test, so the same
    // owner and operation are used at the end to take it out.
    const Qor_SecretData::Listener listener{this, "count", [&] { ++notified; }};
    Qor_SecretData::allCashUpdate.add(listener);
    // Leaves room for 647 more coins before the int limit of 2147483647: adding 250 fits, while
    // adding 1000 afterwards would pass it by 603.
    t.store().setInt("coins", 2147483000);
    auto& p = openPanel();

    p.addCoins(250);
    EXPECT_EQ(t.store().getInt("coins", 0), 2147483250);
    p.addCoins(1000);  // stops at the limit instead of wrapping round
    EXPECT_EQ(t.store().getInt("coins", 0), 2147483647);
    EXPECT_EQ(notified, 2);

    // A direct store write does not go through the balance property, so the notification count
    // stays at 2.
    t.store().setInt("coins", 100);
    p.addCoins(-50);
    EXPECT_EQ(t.store().getInt("coins", 0), 100);
    EXPECT_EQ(notified, 2);
    EXPECT_TRUE(log.firstStartingWith("Qor_ShopManging: addCoins(-50)").error);
    Qor_SecretData::allCashUpdate.remove(listener);
}

TEST_F(ShopPanelTest, UnsetReferencesAreReportedOnceAndTheRestStillWorks) {
    LogLines log;
    setCounters({5, 0, 0, 0});
    auto& p = openPanel();
    // The references are cleared after activation, so it is the per-frame refresh that meets the
    // gaps.
    p.InAppRemove_.reset();
    p.RemoveAds.reset();
    t.frames(5);
    // With the remove-ads counter at 5 the vehicles badge has to go as well, which shows that the
    // refresh carries on past the missing badge.
    EXPECT_FALSE(p.InAppPlAYER->ownActive());
    EXPECT_EQ(p.PlayerUN->text, "0");
    int reports = 0;
    // Counts error lines that name the missing field, so five frames must leave one such line and
    // reports about RemoveAds do not disturb the count.
    for (const auto& l : log.lines()) reports += l.error && l.text.find("InAppRemove_") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace wh::test
