// The ad facade and the box banner, against the real local ad network.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/sdk/LocalAdNetwork.h"
#include "engine/store/Store.h"
#include "game/monetisation/BoxBanner.h"
#include "game/monetisation/admanager.h"
#include "support/LogLines.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

using Configure = std::function<void(admanager&)>;

// A facade on its own object; fields are set before the object is active,
// as scene data would have them at creation.
admanager& makeFacade(TestEngine& t, const Configure& configure = {}, const std::string& name = "Ads") {
    // The object is inactive while the component is added and configured, so the facade's start-up
    // work sees the configured fields. The object owns the component, so the returned reference
    // must not be used once a test destroys that object.
    auto& o = t.object(name);
    o.setActive(false);
    auto& ads = o.addComponent<admanager>();
    if (configure) configure(ads);
    o.setActive(true);
    return ads;
}

// Frames enough for a zero-latency load (or initialisation) to answer and
// for the answer's work to run on the main loop.
void settle(TestEngine& t) { t.frames(3); }

// The log is declared before the engine, so it is constructed first and destroyed last, and covers
// lines written while the engine starts or stops. Tests that need special engine options build the
// same pair locally, in the same order.
class AdFacadeTest : public ::testing::Test {
protected:
    LogLines log;
    TestEngine t;
};

// ---- banners

struct BannerCase {
    // Only labels a failing row through SCOPED_TRACE or the assertion message.
    const char* name;
    // Pointers to members let one loop body drive every position through the same steps on
    // whichever facade the test made.
    void (admanager::*show)();
    void (admanager::*hide)();
    std::shared_ptr<BannerView> admanager::*slot;
    // Names the facade field to read rather than a literal identifier, so the expected ad unit
    // follows whatever value the facade holds.
    std::string admanager::*adUnit;
    AdAnchor anchor;
};

// bannerAdId2 serves three rows: bottom right, bottom centre and top centre. The ad unit alone
// therefore cannot tell those positions apart; the slot and anchor do.
const BannerCase kBannerCases[] = {
    {"bottomLeft", &admanager::showbannerbottomLeft, &admanager::hideBottomLeftBanner, &admanager::bannerAdBottomLeft,
     &admanager::bannerAdId1, AdAnchor::BottomLeft},
    {"bottomRight", &admanager::showbannerbottomRight, &admanager::hideBottomRightBanner,
     &admanager::bannerAdBottomRight, &admanager::bannerAdId2, AdAnchor::BottomRight},
    {"bottomCentre", &admanager::showBannerAdBottomCentre, &admanager::hideBannerBottomCentre,
     &admanager::bannerAdBottomCentre, &admanager::bannerAdId2, AdAnchor::Bottom},
    {"topCentre", &admanager::showBannerAdTopCentre, &admanager::hideBannerTopCentre, &admanager::bannerAdTopCentre,
     &admanager::bannerAdId2, AdAnchor::Top},
    {"topLeft", &admanager::showbannerTopLeft, &admanager::hideTopLeftBanner, &admanager::bannerAdTopLeft,
     &admanager::bannerAdId3, AdAnchor::TopLeft},
    {"topRight", &admanager::showbannerTopRight, &admanager::hideTopRightBanner, &admanager::bannerAdTopRight,
     &admanager::bannerAdId4, AdAnchor::TopRight},
};

// Each banner is hidden before the next row starts, so exactly one visible banner is expected at
// each step and a leftover from an earlier row would fail the size check.
TEST_F(AdFacadeTest, EachPositionBannerUsesItsSlotAdUnitSizeAndAnchor) {
    admanager& ads = makeFacade(t);
    for (const auto& c : kBannerCases) {
        SCOPED_TRACE(c.name);
        (ads.*c.show)();
        // The slot is filled during the show call itself, while the network lists the banner as
        // visible only once its load has answered, hence the frame before the next checks.
        ASSERT_TRUE(ads.*(c.slot));
        t.frame();
        const auto banners = t.ads().visibleBanners();
        ASSERT_EQ(banners.size(), 1U);
        EXPECT_EQ(banners[0].adUnit, ads.*(c.adUnit));
        EXPECT_EQ(banners[0].anchor, c.anchor);
        EXPECT_EQ(banners[0].size, AdSize::Banner);
        EXPECT_EQ(banners[0].width, 320);
        EXPECT_EQ(banners[0].height, 50);
        (ads.*c.hide)();
        // No frame runs between the hide call and these checks: hiding must empty the slot and
        // take the banner off the screen immediately.
        EXPECT_FALSE(ads.*(c.slot));
        EXPECT_TRUE(t.ads().visibleBanners().empty());
        (ads.*c.hide)();  // hiding an empty slot does nothing
        EXPECT_FALSE(ads.*(c.slot));
    }
}

TEST_F(AdFacadeTest, ShowingTheTopBannerTwiceHidesTheFirstViewAndLoadsANewOne) {
    admanager& ads = makeFacade(t);
    ads.showBannerAdTopCentre();
    t.frame();
    // Holding a second reference keeps the first view alive, so the new view cannot reuse its
    // address and the inequality below really proves a new object.
    const std::shared_ptr<BannerView> first = ads.bannerAdTopCentre;
    ads.showBannerAdTopCentre();
    ASSERT_TRUE(ads.bannerAdTopCentre);
    EXPECT_NE(ads.bannerAdTopCentre, first);
    t.frame();
    const auto banners = t.ads().visibleBanners();
    ASSERT_EQ(banners.size(), 1U);  // the first view is hidden, the new one loaded
    EXPECT_EQ(banners[0].anchor, AdAnchor::Top);
}

struct BoxCase {
    int index;
    AdAnchor anchor;
};

// Indices 0 to 7 are the whole table. Bottom left appears at 0 and 4 and bottom right at 1 and 5,
// so eight indices give six anchors. The loop never hides the box, so each call also has to
// replace the previous one for the count to stay at one.
TEST_F(AdFacadeTest, ShowBoxBannerPicksTheAnchorFromItsTable) {
    const BoxCase cases[] = {{0, AdAnchor::BottomLeft}, {1, AdAnchor::BottomRight}, {2, AdAnchor::Top},
                             {3, AdAnchor::Bottom},     {4, AdAnchor::BottomLeft},  {5, AdAnchor::BottomRight},
                             {6, AdAnchor::TopLeft},    {7, AdAnchor::TopRight}};
    admanager& ads = makeFacade(t);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        ads.ShowBoxBanner(c.index);
        t.frame();
        const auto banners = t.ads().visibleBanners();
        ASSERT_EQ(banners.size(), 1U);
        EXPECT_EQ(banners[0].anchor, c.anchor);
        EXPECT_EQ(banners[0].size, AdSize::MediumRectangle);
        EXPECT_EQ(banners[0].width, 300);
        EXPECT_EQ(banners[0].height, 250);
        // The box has an ad unit of its own, bannerAdId5, which none of the position banners use.
        EXPECT_EQ(banners[0].adUnit, ads.bannerAdId5);
    }
}

// An index outside the table is not an error: the position chosen last stays in boxbannerpos and
// the box is shown there. Index 6 sets top left first, so a fallback to a fixed default would be
// noticed.
TEST_F(AdFacadeTest, ShowBoxBannerOutsideTheTableKeepsTheAnchorAndStillShows) {
    admanager& ads = makeFacade(t);
    ads.ShowBoxBanner(6);  // top left
    // 8 is the first index past the end of the table, 9 lies further out and -1 is below its
    // start.
    for (int i : {9, -1, 8}) {
        SCOPED_TRACE(i);
        ads.ShowBoxBanner(i);
        t.frame();
        EXPECT_EQ(ads.boxbannerpos, BannerBoxPos::TopLeft);
        const auto banners = t.ads().visibleBanners();
        ASSERT_EQ(banners.size(), 1U);
        EXPECT_EQ(banners[0].anchor, AdAnchor::TopLeft);
    }
}

// Sets the position field directly and calls showBoxBanner, bypassing the index table. CenterLeft
// and CenterRight map to the bottom corners, despite their names. Center has no index in the
// table, so it can only be reached this way.
TEST_F(AdFacadeTest, AuthoredBoxPositionsMapToTheirAnchors) {
    const std::pair<BannerBoxPos, AdAnchor> cases[] = {
        {BannerBoxPos::Center, AdAnchor::Center},           {BannerBoxPos::CenterLeft, AdAnchor::BottomLeft},
        {BannerBoxPos::CenterRight, AdAnchor::BottomRight}, {BannerBoxPos::Top, AdAnchor::Top},
        {BannerBoxPos::Bottom, AdAnchor::Bottom},           {BannerBoxPos::TopRight, AdAnchor::TopRight}};
    admanager& ads = makeFacade(t);
    for (const auto& [pos, anchor] : cases) {
        SCOPED_TRACE(static_cast<int>(pos));
        ads.boxbannerpos = pos;
        ads.showBoxBanner();
        t.frame();
        const auto banners = t.ads().visibleBanners();
        ASSERT_EQ(banners.size(), 1U);
        EXPECT_EQ(banners[0].anchor, anchor);
    }
}

TEST_F(AdFacadeTest, BoxBannerComponentSwapsTheTopBannerForTheBox) {
    admanager& ads = makeFacade(t);
    ads.boxbannerpos = BannerBoxPos::Center;
    ads.showBannerAdTopCentre();
    t.frame();
    auto& panel = t.object("Panel");
    // The panel is off while the component is added, so the swap happens at the setActive(true)
    // call and can be checked directly after it.
    panel.setActive(false);
    panel.addComponent<BoxBanner>();
    panel.setActive(true);
    // Both slots change during activation, before any frame runs. The box becomes visible only
    // after the next frame, when its load has answered.
    EXPECT_FALSE(ads.bannerAdTopCentre);
    EXPECT_TRUE(ads.BannerAdBox);
    t.frame();
    ASSERT_EQ(t.ads().visibleBanners().size(), 1U);
    EXPECT_EQ(t.ads().visibleBanners()[0].anchor, AdAnchor::Center);

    // Switching the panel off removes the box but does not put the top banner back, so the screen
    // ends up with no banner at all.
    panel.setActive(false);
    EXPECT_FALSE(ads.BannerAdBox);
    EXPECT_FALSE(ads.bannerAdTopCentre);  // the next screen start brings it back
    t.frame();
    EXPECT_TRUE(t.ads().visibleBanners().empty());
}

// No admanager exists here, so the component must cope with finding none, both when it is added
// and when its panel is switched off.
TEST_F(AdFacadeTest, BoxBannerComponentWithoutAFacadeDoesNothing) {
    auto& panel = t.object("Panel");
    panel.addComponent<BoxBanner>();
    panel.setActive(false);
    t.frame();
    EXPECT_TRUE(t.ads().visibleBanners().empty());
}

// ---- remove ads

TEST_F(AdFacadeTest, RemoveAdsHidesPositionBannersAtOnceAndStopsBannersAndInterstitials) {
    // Everything is loaded and visible before the switch is thrown, so what disappears afterwards
    // is due to RemoveAds and not to a load that had yet to answer.
    admanager& ads = makeFacade(t);
    ads.Initialization();
    settle(t);
    for (const auto& c : kBannerCases) (ads.*c.show)();
    ads.ShowBoxBanner(7);
    t.frame();
    // Six position banners plus the box. Index 7 puts the box at top right, where a position
    // banner already stands, and both are counted.
    ASSERT_EQ(t.ads().visibleBanners().size(), 7U);
    // With an interstitial ready in its slot, the missing overlay further down can only mean that
    // the show was refused, not that there was nothing to show.
    ASSERT_TRUE(ads.interstitial);
    ASSERT_TRUE(ads.rewardedAd);

    ads.RemoveAds(true);
    EXPECT_EQ(t.store().getInt("REMOVEADS", -1), 1);
    for (const auto& c : kBannerCases) EXPECT_FALSE(ads.*(c.slot)) << c.name;
    auto banners = t.ads().visibleBanners();
    ASSERT_EQ(banners.size(), 1U);  // the box stays until it is hidden
    EXPECT_EQ(banners[0].size, AdSize::MediumRectangle);

    EXPECT_FALSE(ads.CanShowAds());
    // These calls must add nothing: the single banner counted afterwards is still the box from
    // before the switch.
    for (const auto& c : kBannerCases) (ads.*c.show)();
    ads.ShowGenericVideoAd();
    t.frame();
    EXPECT_EQ(t.ads().visibleBanners().size(), 1U);
    EXPECT_FALSE(t.ads().currentOverlay());

    // Rewarded videos stay available.
    int earned = 0;
    ads.ShowRewardedVideAdGeneric([&] { ++earned; });
    t.frame();
    auto overlay = t.ads().currentOverlay();
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->rewarded());
    // Long enough for the video to play to its end, which is when the reward is paid.
    t.runFor(1.2);
    EXPECT_EQ(earned, 1);

    ads.hideBoxBanner();
    EXPECT_TRUE(t.ads().visibleBanners().empty());
}

// The authored field wins over the stored value when the facade is created. The store is seeded
// with the opposite value each time, for example 1 when the setting is false, so a facade that
// wrote nothing would fail.
TEST(AdFacadeSettingsTest, CreationRewritesTheStoredSwitchFromTheAuthoredSetting) {
    for (bool authored : {false, true}) {
        SCOPED_TRACE(authored);
        // A new engine for each setting keeps the store and banners of one round out of the next.
        TestEngine run;
        run.store().setInt("REMOVEADS", authored ? 0 : 1);  // what an earlier run left
        admanager& ads = makeFacade(run, [&](admanager& a) { a.removeAllAds = authored; });
        EXPECT_EQ(run.store().getInt("REMOVEADS", -1), authored ? 1 : 0);
        EXPECT_EQ(ads.CanShowAds(), !authored);
        ads.showBannerAdTopCentre();
        run.frame();
        EXPECT_EQ(run.ads().visibleBanners().size(), authored ? 0U : 1U);
    }
}

TEST_F(AdFacadeTest, CanShowAdsReadsTheStoredSwitch) {
    admanager& ads = makeFacade(t);
    // Only 0 allows ads; any other number counts as removed, including 2 and -1, which RemoveAds
    // is not seen to write.
    const std::pair<int, bool> cases[] = {{0, true}, {1, false}, {2, false}, {-1, false}};
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        // The store is changed behind the facade's back, so the answer must come from reading it
        // at the time of the call, not from a value cached at creation.
        t.store().setInt("REMOVEADS", stored);
        EXPECT_EQ(ads.CanShowAds(), expected);
    }
    // The last case left -1 in the store, so this also checks that turning the switch off
    // overwrites an odd value with 0.
    ads.RemoveAds(false);
    EXPECT_EQ(t.store().getInt("REMOVEADS", -1), 0);
    EXPECT_TRUE(ads.CanShowAds());
}

// ---- initialisation

TEST_F(AdFacadeTest, InitializationStartsTheSdkOnceAndARewardedLoadEachTime) {
    // Repeated calls are not equal: the SDK start and the interstitial load happen once, while
    // each call starts another rewarded load. Two calls give counts of 1, 1 and 2.
    admanager& ads = makeFacade(t);
    ads.Initialization();
    ads.Initialization();  // before the SDK has answered
    settle(t);
    EXPECT_TRUE(ads.isInitialized);
    EXPECT_EQ(log.count("Initializati11111"), 1);
    EXPECT_EQ(log.count("Loading the interstitial ad."), 1);
    EXPECT_EQ(log.count("Loading the rewarded ad.11111"), 2);
    EXPECT_EQ(log.count("Loading the rewarded ad."), 2);
    ASSERT_TRUE(ads.interstitial);
    ASSERT_TRUE(ads.rewardedAd);
    EXPECT_TRUE(ads.rewardedAd->canShow());
    // The first load was replaced by the second: only one ad reached the slot.
    EXPECT_EQ(log.countStartingWith("Rewarded ad loaded with response : "), 1);
    EXPECT_TRUE(log.has("Rewarded ad loaded with response : " + ads.rewardedAd->responseDescription()));
    EXPECT_TRUE(log.has("Interstitial ad loaded with response : " + ads.interstitial->responseDescription()));

    // The extra reference keeps the old ad object alive after the facade lets go of it, so it can
    // still be asked whether it was destroyed.
    const auto firstRewarded = ads.rewardedAd;
    ads.Initialization();
    // Checked before any frame runs: the slot is emptied when the load starts, not when the new ad
    // arrives, so there is a gap with no rewarded ad ready.
    EXPECT_FALSE(ads.rewardedAd);  // starting a load destroys what the slot held
    EXPECT_FALSE(firstRewarded->canShow());
    settle(t);
    EXPECT_EQ(log.count("Initializati11111"), 1);
    EXPECT_EQ(log.count("Loading the rewarded ad."), 3);
    ASSERT_TRUE(ads.rewardedAd);
    EXPECT_NE(ads.rewardedAd, firstRewarded);
}

// ---- interstitial

TEST_F(AdFacadeTest, InterstitialRequestFindsAnEmptySlotThenShowsOnTheNextRequest) {
    // One request either shows a ready ad or starts a load, never both. An ad that arrives later
    // waits in its slot and does not open by itself, so the player's first request shows nothing.
    admanager& ads = makeFacade(t);
    ads.ShowGenericVideoAd();
    EXPECT_EQ(log.count("Loading the interstitial ad."), 1);
    t.frame();
    EXPECT_FALSE(t.ads().currentOverlay());
    ASSERT_TRUE(ads.interstitial);
    ads.ShowGenericVideoAd();
    t.frame();
    auto overlay = t.ads().currentOverlay();
    ASSERT_TRUE(overlay);
    EXPECT_FALSE(overlay->rewarded());
    EXPECT_EQ(overlay->adUnit, ads.InterstitialAdID);
}

TEST_F(AdFacadeTest, InterstitialsOffMeansNoShowAndNoLoad) {
    admanager& ads = makeFacade(t, [](admanager& a) { a.SdkPriorityInter = false; });
    ads.ShowGenericVideoAd();
    // Gives a load started by mistake time to arrive, so that the empty slot means something.
    settle(t);
    EXPECT_FALSE(ads.interstitial);
    EXPECT_FALSE(log.has("Loading the interstitial ad."));
    EXPECT_FALSE(t.ads().currentOverlay());
}

// With the format switched off the action is dropped rather than run for free, so a caller cannot
// count on it being called.
TEST_F(AdFacadeTest, RewardedOffMeansNoShowNoLoadAndNoAction) {
    admanager& ads = makeFacade(t, [](admanager& a) { a.SdkPriorityRewarded = false; });
    int earned = 0;
    ads.ShowRewardedVideAdGeneric([&] { ++earned; });
    settle(t);
    EXPECT_FALSE(ads.rewardedAd);
    EXPECT_FALSE(log.has("Loading the rewarded ad."));
    EXPECT_EQ(earned, 0);
}

TEST_F(AdFacadeTest, InterstitialEventsLogTheirTextsAndACloseStartsANewLoad) {
    admanager& ads = makeFacade(t);
    ads.RequestInterstital();
    t.frame();
    ASSERT_TRUE(ads.interstitial);
    // Kept to prove later that the slot holds a different ad, not the spent one.
    const auto shown = ads.interstitial;
    ads.ShowGenericVideoAd();
    t.frame();
    ASSERT_TRUE(t.ads().clickOverlay());
    t.frame();
    // Drops the lines for loading, opening and clicking, so the exact comparison below covers the
    // close alone.
    log.clear();
    ASSERT_TRUE(t.ads().closeOverlay());
    t.frame();
    // The order matters here: the replacement load starts before the close text is written.
    // Swapping these two steps in the close handler would fail this comparison.
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"Loading the interstitial ad.",
                                                     "Interstitial ad full screen content closed."}));
    // One more frame lets the load started by the close deliver its ad.
    t.frame();
    ASSERT_TRUE(ads.interstitial);
    EXPECT_NE(ads.interstitial, shown);
    EXPECT_TRUE(ads.interstitial->canShow());
}

// Runs the same sequence for both formats, whose texts differ only in the prefix. Each count must
// be exactly 1, so a handler attached twice would fail as well as one that is missing.
TEST(AdFacadeSettingsTest, FullScreenEventsLogExactTextsWithThePaidValue) {
    struct Case {
        bool rewarded;
        const char* prefix;
        long long micros;
    };
    for (const Case& c : {Case{false, "Interstitial ad", LocalAdNetwork::kInterstitialValueMicros},
                          Case{true, "Rewarded ad", LocalAdNetwork::kRewardedValueMicros}}) {
        SCOPED_TRACE(c.prefix);
        LogLines lines;
        TestEngine run;
        admanager& ads = makeFacade(run);
        if (c.rewarded) {
            ads.RequestRewardVideo();
        } else {
            ads.RequestInterstital();
        }
        run.frame();
        if (c.rewarded) {
            ads.ShowRewardedVideAdGeneric([] {});
        } else {
            ads.ShowGenericVideoAd();
        }
        run.frame();
        run.ads().clickOverlay();
        run.frame();
        const std::string p = c.prefix;
        EXPECT_EQ(lines.count(p + " full screen content opened."), 1);
        EXPECT_EQ(lines.count(p + " recorded an impression."), 1);
        // The amount is logged in micros, as the raw integer, with no conversion to whole currency
        // units before the USD label.
        EXPECT_EQ(lines.count(p + " paid " + std::to_string(c.micros) + " USD."), 1);
        EXPECT_EQ(lines.count(p + " was clicked."), 1);
        // Nothing closes the overlay by hand; the ad runs to its end and closes by itself.
        run.runFor(1.2);
        EXPECT_EQ(lines.count(p + " full screen content closed."), 1);
    }
}

TEST(AdFacadeSettingsTest, FailedLoadIsLoggedNotRetriedAndTheNextRequestLoadsAgain) {
    LogLines lines;
    // A fill of 0 makes every load fail, and zero latency makes the failure arrive within the
    // settled frames.
    TestEngine run(TestEngineOptions{.ads = "fill=0,latency=0,length=1,fail-open=0"});
    admanager& ads = makeFacade(run);
    ads.RequestInterstital();
    ads.RequestRewardVideo();
    settle(run);
    EXPECT_FALSE(ads.interstitial);
    EXPECT_FALSE(ads.rewardedAd);
    // This text starts with a small letter, unlike the other interstitial texts, and the match
    // depends on it.
    const auto inter = lines.firstStartingWith("interstitial ad failed to load an ad with error : ");
    EXPECT_TRUE(inter.error);
    EXPECT_NE(inter.text.find("no fill for " + ads.InterstitialAdID), std::string::npos) << inter.text;
    const auto rew = lines.firstStartingWith("Rewarded ad failed to load an ad with error : ");
    EXPECT_TRUE(rew.error);
    EXPECT_NE(rew.text.find("no fill for " + ads.rewarded_Ad_ID), std::string::npos) << rew.text;
    // Thirty frames leave ample room for an automatic retry to show itself. A failed load waits
    // for the next request instead.
    run.frames(30);
    EXPECT_EQ(lines.count("Loading the interstitial ad."), 1);  // no retry
    EXPECT_EQ(lines.count("Loading the rewarded ad."), 1);

    int earned = 0;
    // Both slots are empty, so these requests load instead of showing, which raises each count
    // from 1 to 2.
    ads.ShowGenericVideoAd();
    ads.ShowRewardedVideAdGeneric([&] { ++earned; });
    EXPECT_EQ(lines.count("Loading the interstitial ad."), 2);
    EXPECT_EQ(lines.count("Loading the rewarded ad."), 2);
    settle(run);
    EXPECT_EQ(earned, 0);
}

// Mended: after a failed opening the spent ad used to stay in its slot and
// block its format for the rest of the run.
TEST(AdFacadeSettingsTest, FailedOpeningFreesTheSlotSoTheNextRequestLoadsANewAd) {
    LogLines lines;
    // Loads succeed but each opening fails, so the ads reach their slots and are lost only when
    // shown.
    TestEngine run(TestEngineOptions{.ads = "fill=1,latency=0,length=1,fail-open=1"});
    admanager& ads = makeFacade(run);
    ads.RequestInterstital();
    ads.RequestRewardVideo();
    run.frame();
    ASSERT_TRUE(ads.interstitial);
    ASSERT_TRUE(ads.rewardedAd);

    int earned = 0;
    ads.ShowGenericVideoAd();
    ads.ShowRewardedVideAdGeneric([&] { ++earned; });
    run.frame();
    EXPECT_FALSE(run.ads().currentOverlay());
    const auto inter = lines.firstStartingWith("Interstitial ad failed to open full screen content with error : ");
    EXPECT_TRUE(inter.error);
    EXPECT_FALSE(inter.text.empty());
    const auto rew = lines.firstStartingWith("Rewarded ad failed to open full screen content with error : ");
    EXPECT_TRUE(rew.error);
    EXPECT_FALSE(rew.text.empty());
    // An ad that failed to open cannot be used again, and as long as it sat in the slot, requests
    // would try to show it instead of loading another.
    EXPECT_FALSE(ads.interstitial);
    EXPECT_FALSE(ads.rewardedAd);
    EXPECT_EQ(earned, 0);

    // Clears the earlier load lines, so a count of 1 below belongs to the new requests.
    lines.clear();
    ads.ShowGenericVideoAd();
    ads.ShowRewardedVideAdGeneric([&] { ++earned; });
    EXPECT_EQ(lines.count("Loading the interstitial ad."), 1);
    EXPECT_EQ(lines.count("Loading the rewarded ad."), 1);
    run.frame();
    EXPECT_TRUE(ads.interstitial);
    EXPECT_TRUE(ads.rewardedAd);
    EXPECT_EQ(earned, 0);
}

// ---- rewarded video

TEST_F(AdFacadeTest, RewardedBeforeAnyLoadStartsOneThenTheNextRequestPaysOnce) {
    admanager& ads = makeFacade(t);
    log.clear();
    int earned = 0;
    // This request finds no ad, so its action is discarded and not saved for the video it causes
    // to load. Both requests raise the same counter: had the first action been kept, the total
    // would end at 2 instead of 1.
    ads.ShowRewardedVideAdGeneric([&] { ++earned; });
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"Loading the rewarded ad.11111", "Loading the rewarded ad."}));
    t.frame();
    EXPECT_FALSE(t.ads().currentOverlay());
    EXPECT_EQ(earned, 0);
    ASSERT_TRUE(ads.rewardedAd);
    EXPECT_TRUE(log.has("Rewarded ad loaded with response : " + ads.rewardedAd->responseDescription()));

    ads.ShowRewardedVideAdGeneric([&] { ++earned; });
    t.frame();
    ASSERT_TRUE(t.ads().currentOverlay());
    EXPECT_EQ(earned, 0);  // not before the video has played to its end
    // The video is still running after 0.5 seconds and has finished after 1.2, so the two checks
    // bracket the moment of payment.
    t.runFor(0.5);
    EXPECT_EQ(earned, 0);
    t.runFor(0.7);
    EXPECT_EQ(earned, 1);
    EXPECT_TRUE(log.has("Rewarded ad full screen content closed."));
    settle(t);
    // Runs well past the close and the following load, to catch a second payment that comes late.
    t.runFor(2.0);
    EXPECT_EQ(earned, 1);         // at most once per video
    ASSERT_TRUE(ads.rewardedAd);  // the close started a new load
    EXPECT_TRUE(ads.rewardedAd->canShow());
}

// The reward depends on watching to the end, not on opening the video. Closing early still frees
// the slot and starts the next load, just as a full viewing does.
TEST_F(AdFacadeTest, RewardedClosedEarlyRunsNoActionAndLoadsAgain) {
    admanager& ads = makeFacade(t);
    ads.RequestRewardVideo();
    t.frame();
    const auto shown = ads.rewardedAd;
    int earned = 0;
    ads.ShowRewardedVideAdGeneric([&] { ++earned; });
    t.frame();
    ASSERT_TRUE(t.ads().currentOverlay());
    ASSERT_TRUE(t.ads().closeOverlay());
    settle(t);
    // Runs beyond the point where the video would have ended, so a reward timer left running after
    // the close would be noticed.
    t.runFor(2.0);
    EXPECT_EQ(earned, 0);
    EXPECT_TRUE(log.has("Rewarded ad full screen content closed."));
    ASSERT_TRUE(ads.rewardedAd);
    EXPECT_NE(ads.rewardedAd, shown);
    EXPECT_TRUE(ads.rewardedAd->canShow());
}

TEST_F(AdFacadeTest, RewardedAdLoadedReportsAReadyVideoOrTheAuthoredOverride) {
    admanager& ads = makeFacade(t);
    EXPECT_FALSE(ads.isRewardAdLoaded());
    // The override answers true even though the slot is empty, so a true result does not by itself
    // promise that a video can be shown.
    ads.altRewarded = true;
    EXPECT_TRUE(ads.isRewardAdLoaded());
    ads.altRewarded = false;
    ads.RequestRewardVideo();
    EXPECT_FALSE(ads.isRewardAdLoaded());  // loading
    t.frame();
    EXPECT_TRUE(ads.isRewardAdLoaded());
    ads.ShowRewardedVideAdGeneric({});
    t.frame();
    EXPECT_FALSE(ads.isRewardAdLoaded());  // spent while it plays
}

TEST_F(AdFacadeTest, RewardedWithoutAnActionStillPlaysAndLogsTheReward) {
    admanager& ads = makeFacade(t);
    ads.RequestRewardVideo();
    t.frame();
    // An empty function is a valid argument: the facade has to test it before calling, since
    // calling an empty std::function throws.
    ads.ShowRewardedVideAdGeneric({});
    t.runFor(1.2);
    // A search without a match gives a line with empty text, so any text at all means the reward
    // was logged.
    EXPECT_TRUE(log.firstStartingWith("Rewarded ad granted a reward").text.size() > 0);
}

// ---- lifetime and threads

TEST_F(AdFacadeTest, ASecondFacadeFromALaterSceneRemovesItselfAndTheFirstKeepsItsAds) {
    t.writeScene("First", R"({"objects": [{"name": "AdManager", "components": [{"type": "admanager"}]}]})");
    // The second scene carries the opposite setting. If the copy ran its normal creation steps,
    // the store would hold 1 instead of 0.
    t.writeScene("Second", R"({"objects": [{"name": "AdManager", "components": [
        {"type": "admanager", "removeAllAds": true}]}]})");
    ASSERT_TRUE(t.loadScene("First"));
    admanager* first = admanager::instance.get();
    ASSERT_NE(first, nullptr);
    first->Initialization();
    settle(t);
    ASSERT_TRUE(first->interstitial);
    ASSERT_TRUE(first->rewardedAd);
    const auto interstitial = first->interstitial;
    const auto rewarded = first->rewardedAd;

    ASSERT_TRUE(t.loadScene("Second"));
    // Gives the duplicate a frame to be removed before the objects are counted.
    t.frame();
    EXPECT_EQ(admanager::instance.get(), first);
    // Comparing the pointers shows that the loaded ads themselves survived the scene change, not
    // that equal ones were loaded again.
    EXPECT_EQ(first->interstitial, interstitial);
    EXPECT_EQ(first->rewardedAd, rewarded);
    EXPECT_EQ(t.store().getInt("REMOVEADS", -1), 0);  // the copy did not apply its setting
    int facades = 0;
    // Counts components on live objects, because the instance pointer alone would not reveal a
    // duplicate that stayed in the scene.
    t.scenes().forEachActive([&](SceneObject& o) {
        facades += o.find<admanager>() != nullptr ? 1 : 0;
        return true;
    });
    EXPECT_EQ(facades, 1);
}

TEST_F(AdFacadeTest, CallbacksDeliveredFromTheWorkerThreadRunOnTheMainLoop) {
    const std::thread::id mainThread = std::this_thread::get_id();
    // The network answers on its own thread.
    std::thread::id sdkThread;
    // This load goes straight to the network, past the facade, so it reveals the thread on which
    // raw SDK answers arrive.
    t.ads().loadRewarded("probe", AdRequest{}, [&](std::shared_ptr<RewardedAd>, std::optional<AdError>) {
        sdkThread = std::this_thread::get_id();
    });
    t.frame();
    // A default-constructed id stands for no thread, so this first confirms that the callback ran;
    // otherwise the comparison with the main thread would pass without proving anything.
    ASSERT_NE(sdkThread, std::thread::id());
    ASSERT_NE(sdkThread, mainThread);

    admanager& ads = makeFacade(t);
    ads.Initialization();
    settle(t);
    std::vector<std::thread::id> actionThreads;
    std::shared_ptr<RewardedAd> slotSeenByAction;
    ads.ShowRewardedVideAdGeneric([&] {
        actionThreads.push_back(std::this_thread::get_id());
        // The action may read the facade while it runs, and must find the rewarded slot filled at
        // that moment.
        slotSeenByAction = ads.rewardedAd;
    });
    ads.ShowGenericVideoAd();  // fails to open: a rewarded video is up
    t.runFor(1.2);
    settle(t);
    ASSERT_EQ(actionThreads.size(), 1U);
    EXPECT_EQ(actionThreads[0], mainThread);
    EXPECT_TRUE(slotSeenByAction);

    // Every line the facade wrote from an SDK callback came from the main loop.
    int fromCallbacks = 0;
    for (const auto& line : log.lines()) {
        // Calling rfind with position 0 tests for a prefix. Both spellings of the interstitial
        // prefix are needed, as the load failure uses the small letter. The "Loading" lines are
        // left out because request methods also write them when a test calls them directly.
        const bool facadeLine = line.text.rfind("Interstitial ad", 0) == 0 ||
                                line.text.rfind("interstitial ad", 0) == 0 || line.text.rfind("Rewarded ad", 0) == 0 ||
                                line.text == "Initializati11111";
        if (!facadeLine) continue;
        ++fromCallbacks;
        EXPECT_EQ(line.thread, mainThread) << line.text;
    }
    // Guards against a loop that matched few lines or none and so checked almost nothing.
    EXPECT_GE(fromCallbacks, 8);
}

TEST(AdFacadeSettingsTest, AnswersAfterTheFacadeIsGoneAreDroppedSafely) {
    LogLines lines;
    // Answers come some frames later, after the facade has been destroyed.
    TestEngine run(TestEngineOptions{.ads = "fill=1,latency=0.2,length=1,fail-open=0"});
    admanager& ads = makeFacade(run);
    // Leaves four answers outstanding: the SDK start, a rewarded load, an interstitial load and a
    // banner load. With a latency of 0.2 seconds, none of them has arrived when the object is
    // destroyed.
    ads.Initialization();
    ads.RequestInterstital();
    ads.showBannerAdTopCentre();
    run.scenes().destroy(ads.object());
    run.frame();
    // From here on the ads reference is dangling, so the remaining checks use only the log and the
    // engine.
    ASSERT_TRUE(admanager::instance.empty());
    // One second is well past the 0.2 second latency, so all the answers come due with no facade
    // to receive them.
    run.runFor(1.0);
    EXPECT_FALSE(lines.has("Initializati11111"));
    EXPECT_TRUE(lines.firstStartingWith("Rewarded ad loaded").text.empty());
    EXPECT_TRUE(lines.firstStartingWith("Interstitial ad loaded").text.empty());
    EXPECT_TRUE(run.ads().visibleBanners().empty());
}

// Unlike load answers, which are dropped with the facade, the reward action must outlive it: the
// player has watched the video and is owed the payment. The action therefore cannot depend on the
// facade still existing when the video ends.
TEST_F(AdFacadeTest, AnEarnedRewardStillPaysWhenTheFacadeIsGone) {
    admanager& ads = makeFacade(t);
    ads.RequestRewardVideo();
    t.frame();
    int earned = 0;
    ads.ShowRewardedVideAdGeneric([&] { ++earned; });
    t.frame();
    ASSERT_TRUE(t.ads().currentOverlay());
    t.scenes().destroy(ads.object());
    t.runFor(1.2);
    EXPECT_EQ(earned, 1);
}

}  // namespace
}  // namespace wh::test

namespace wh::test {
namespace {

// The ad unit identifiers come from content/config.json; the field
// initialisers are only the defaults.
TEST(AdFacadeConfigTest, AdUnitsComeFromTheConfiguration) {
    TestEngineOptions o;
    // Uses the game's real content instead of scenes written by the test, so the facade comes from
    // the splash scene with its configured values.
    o.realContent = true;
    TestEngine t(o);
    ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
    t.frame();
    admanager* ads = admanager::instance.get();
    ASSERT_NE(ads, nullptr);
    // The fallback text makes an absent key show up as a mismatch, unless the field itself holds
    // the word missing.
    EXPECT_EQ(ads->bannerAdId2, t.runtime().os().config("adUnits.bannerAdId2", "missing"));
    EXPECT_EQ(ads->rewarded_Ad_ID, t.runtime().os().config("adUnits.rewarded_Ad_ID", "missing"));
    // A bare admanager that belongs to no object has only its field initialisers, so a different
    // value proves that the configuration replaced the default.
    EXPECT_NE(ads->InterstitialAdID, admanager().InterstitialAdID);
}

}  // namespace
}  // namespace wh::test
