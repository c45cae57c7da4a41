/*
 * Puts the ad SDK behind one component that outlives scene loads and reaches other code through
 * the static instance handle. Scene operations and direct callers ask for banners, an interstitial
 * or a rewarded video; the stored remove-ads flag is checked before a banner or an interstitial is
 * shown, but not for rewarded videos. A full-screen ad must be loaded before it can be shown, so a
 * request that finds its slot empty starts a load and shows nothing. SDK answers are posted to the
 * main loop, where they fill or empty the slots, and closing an ad normally starts the load of the
 * next.
 */
#include "game/monetisation/admanager.h"

#include <sstream>
#include <utility>

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/runtime.h"
#include "platform/scenes.h"

namespace wh {

Handle<admanager> admanager::instance;

namespace {

// SDK callbacks may come on another thread and after the facade is gone: the
// work is posted to the main loop and reaches the facade through a weak handle.
template <class Work>
void onMainLoop(Runtime* runtime, Handle<admanager> self, Work work) {
    // The handle is resolved inside the posted task, because the facade may be destroyed between
    // posting and running. The runtime is a plain pointer, so it must outlive any SDK callback
    // still pending.
    runtime->post([self = std::move(self), work = std::move(work)]() mutable {
        if (admanager* m = self.get()) work(*m);
    });
}

// Both load handlers get here only when there is an error or no ad, so a missing error means the
// SDK answered with neither.
std::string errorText(const std::optional<AdError>& error) {
    return error ? error->message : std::string("no ad was returned");
}

std::string paidLine(const char* format, const AdValue& value) {
    return std::string(format) + " paid " + std::to_string(value.valueMicros) + " " + value.currencyCode + ".";
}

std::string rewardLine(const AdReward& reward) {
    std::ostringstream out;
    out << "Rewarded ad granted a reward: " << reward.amount << " " << reward.type << ".";
    return out.str();
}

// CenterLeft and CenterRight share the bottom corners. ShowBoxBanner(0) picks CenterLeft and
// ShowBoxBanner(4) picks bottomleft, and both end at AdAnchor::BottomLeft.
AdAnchor boxAnchor(BannerBoxPos pos) {
    switch (pos) {
        case BannerBoxPos::bottomleft:
        case BannerBoxPos::CenterLeft:
            return AdAnchor::BottomLeft;
        case BannerBoxPos::bottomRight:
        case BannerBoxPos::CenterRight:
            return AdAnchor::BottomRight;
        case BannerBoxPos::TopLeft:
            return AdAnchor::TopLeft;
        case BannerBoxPos::TopRight:
            return AdAnchor::TopRight;
        case BannerBoxPos::Center:
            return AdAnchor::Center;
        case BannerBoxPos::Top:
            return AdAnchor::Top;
        case BannerBoxPos::Bottom:
            return AdAnchor::Bottom;
    }
    // Reached only by a number outside the enum, since each named position returns from the
    // switch.
    logError("admanager: boxbannerpos " + std::to_string(static_cast<int>(pos)) +
             " is not a box position; the box is shown at the centre");
    return AdAnchor::Center;
}

// Position picked by ShowBoxBanner(i) for i = 0..7.
constexpr BannerBoxPos kBoxByIndex[] = {BannerBoxPos::CenterLeft, BannerBoxPos::CenterRight, BannerBoxPos::Top,
                                        BannerBoxPos::Bottom,     BannerBoxPos::bottomleft,  BannerBoxPos::bottomRight,
                                        BannerBoxPos::TopLeft,    BannerBoxPos::TopRight};

}  // namespace

// These strings are the names by which operations are looked up, so renaming one breaks whatever
// refers to it. showBoxBanner and ShowBoxBanner differ only in the case of the first letter; the
// second takes the position index. ShowRewardedVideAdGeneric is not listed and is called directly
// from C++ with a callback.
void admanager::operations(OperationList<admanager>& op) {
    op("Initialization", &admanager::Initialization);
    op("RemoveAds", &admanager::RemoveAds);
    op("showbannerbottomLeft", &admanager::showbannerbottomLeft);
    op("hideBottomLeftBanner", &admanager::hideBottomLeftBanner);
    op("showbannerbottomRight", &admanager::showbannerbottomRight);
    op("hideBottomRightBanner", &admanager::hideBottomRightBanner);
    op("showBannerAdBottomCentre", &admanager::showBannerAdBottomCentre);
    op("hideBannerBottomCentre", &admanager::hideBannerBottomCentre);
    op("showBannerAdTopCentre", &admanager::showBannerAdTopCentre);
    op("hideBannerTopCentre", &admanager::hideBannerTopCentre);
    op("showbannerTopLeft", &admanager::showbannerTopLeft);
    op("hideTopLeftBanner", &admanager::hideTopLeftBanner);
    op("showbannerTopRight", &admanager::showbannerTopRight);
    op("hideTopRightBanner", &admanager::hideTopRightBanner);
    op("showBoxBanner", &admanager::showBoxBanner);
    op("hideBoxBanner", &admanager::hideBoxBanner);
    op("ShowBoxBanner", &admanager::ShowBoxBanner);
    op("RequestInterstital", &admanager::RequestInterstital);
    op("ShowGenericVideoAd", &admanager::ShowGenericVideoAd);
    op("RequestRewardVideo", &admanager::RequestRewardVideo);
}

// The instance handle is set only by the facade that stays, so a duplicate leaves before it can
// touch the configuration, the stored flag or the handle. If the earlier facade has been
// destroyed, its handle no longer counts and this one takes over.
void admanager::created() {
    if (instance && instance.get() != this) {
        // The first facade of the run stays; a later scene's copy leaves.
        runtime().scenes().destroy(object());
        return;
    }
    // The ad unit identifiers are configuration (content/config.json "adUnits");
    // the field initialisers are the defaults.
    Os& os = runtime().os();
    // Pairs each configuration key with the field it fills. For example, "adUnits.bannerAdId1" is
    // read with the current value of bannerAdId1 as the fallback, so a new ad unit needs an entry
    // here as well as a field.
    const std::pair<const char*, std::string*> units[] = {
        {"applicationId", &applicationId},       {"bannerAdId1", &bannerAdId1},      {"bannerAdId2", &bannerAdId2},
        {"bannerAdId3", &bannerAdId3},           {"bannerAdId4", &bannerAdId4},      {"bannerAdId5", &bannerAdId5},
        {"InterstitialAdID", &InterstitialAdID}, {"rewarded_Ad_ID", &rewarded_Ad_ID}};
    for (const auto& [key, field] : units) {
        *field = os.config(std::string("adUnits.") + key, *field);
    }
    RemoveAds(removeAllAds);
    instance = handle<admanager>();
    runtime().scenes().keepAcrossLoads(object());
}

// The two flags cover different moments: initializeRequested_ blocks a second call while the SDK
// is still working, and isInitialized is set once it has answered. The first interstitial is
// loaded from that answer.
void admanager::Initialization() {
    if (!isInitialized && !initializeRequested_) {
        initializeRequested_ = true;
        Runtime* rt = &runtime();
        rt->ads().initialize([rt, self = handle<admanager>()] {
            onMainLoop(rt, self, [](admanager& m) {
                m.isInitialized = true;
                m.RequestInterstital();
                logInfo("Initializati11111");
            });
        });
    }
    // Outside the guard, so each call replaces the rewarded ad with a fresh load, even when
    // initialisation was already asked for.
    RequestRewardVideo();
}

// The choice is stored before the banners are hidden, so CanShowAds already refuses new ones.
// Hiding an empty slot does nothing, so it doesn't matter which banners are up. Passing false only
// stores the flag; banners come back when they are next asked for.
void admanager::RemoveAds(bool remove) {
    if (remove) {
        runtime().prefs().setInt(removeAds, 1);
        hideBottomLeftBanner();
        hideBottomRightBanner();
        hideBannerBottomCentre();
        hideTopLeftBanner();
        hideTopRightBanner();
        hideBannerTopCentre();
    } else {
        runtime().prefs().setInt(removeAds, 0);
    }
}

// A missing key means ads are allowed. Once stored, 0 allows them and any other number blocks
// them.
bool admanager::CanShowAds() {
    KeyValueStore& prefs = runtime().prefs();
    if (prefs.hasKey(removeAds)) return prefs.getInt(removeAds, 0) == 0;
    return true;
}

// ---- banners

void admanager::showBanner(Slot& slot, HideOp hide, const std::string& adUnit, AdSize size, AdAnchor anchor) {
    // An occupied slot is emptied through its own hide operation and the conditions are then
    // checked again. With a banner up, the first pass hides it and the second finds the slot empty
    // and leaves the loop. The hide operation must therefore empty this same slot, or the loop
    // would not end. When ads are off, it returns before touching the slot.
    for (;;) {
        if (!CanShowAds()) return;
        if (!slot) break;
        (this->*hide)();
    }
    slot = runtime().ads().createBanner(adUnit, size, anchor);
    if (!slot) {
        logError("admanager: the ad SDK made no banner view for the ad unit \"" + adUnit + "\"");
        return;
    }
    slot->load(AdRequest{});
}

// Hiding also gives up the slot's reference, so a hidden view is not kept for reuse and the next
// show creates a new one. An empty slot is accepted, which lets callers hide without checking
// first.
void admanager::hideBanner(Slot& slot) {
    if (!slot) return;
    slot->hide();
    slot.reset();
}

void admanager::showbannerbottomLeft() {
    showBanner(bannerAdBottomLeft, &admanager::hideBottomLeftBanner, bannerAdId1, AdSize::Banner, AdAnchor::BottomLeft);
}
void admanager::hideBottomLeftBanner() { hideBanner(bannerAdBottomLeft); }

void admanager::showbannerbottomRight() {
    showBanner(bannerAdBottomRight, &admanager::hideBottomRightBanner, bannerAdId2, AdSize::Banner,
               AdAnchor::BottomRight);
}
void admanager::hideBottomRightBanner() { hideBanner(bannerAdBottomRight); }

// Bottom right, bottom centre and top centre all request bannerAdId2, so changing that identifier
// affects the three of them.
void admanager::showBannerAdBottomCentre() {
    showBanner(bannerAdBottomCentre, &admanager::hideBannerBottomCentre, bannerAdId2, AdSize::Banner, AdAnchor::Bottom);
}
void admanager::hideBannerBottomCentre() { hideBanner(bannerAdBottomCentre); }

void admanager::showBannerAdTopCentre() {
    showBanner(bannerAdTopCentre, &admanager::hideBannerTopCentre, bannerAdId2, AdSize::Banner, AdAnchor::Top);
}
void admanager::hideBannerTopCentre() { hideBanner(bannerAdTopCentre); }

void admanager::showbannerTopLeft() {
    showBanner(bannerAdTopLeft, &admanager::hideTopLeftBanner, bannerAdId3, AdSize::Banner, AdAnchor::TopLeft);
}
void admanager::hideTopLeftBanner() { hideBanner(bannerAdTopLeft); }

void admanager::showbannerTopRight() {
    showBanner(bannerAdTopRight, &admanager::hideTopRightBanner, bannerAdId4, AdSize::Banner, AdAnchor::TopRight);
}
void admanager::hideTopRightBanner() { hideBanner(bannerAdTopRight); }

// The anchor is worked out at the moment of the call. Changing boxbannerpos while the box is up
// moves nothing until the box is shown again.
void admanager::showBoxBanner() {
    showBanner(BannerAdBox, &admanager::hideBoxBanner, bannerAdId5, AdSize::MediumRectangle, boxAnchor(boxbannerpos));
}
void admanager::hideBoxBanner() { hideBanner(BannerAdBox); }

// An index outside 0..7 leaves boxbannerpos alone and the box appears at its last position. A
// valid index is remembered, so after ShowBoxBanner(2) a plain showBoxBanner also uses Top.
void admanager::ShowBoxBanner(int i) {
    if (i >= 0 && i < static_cast<int>(std::size(kBoxByIndex))) boxbannerpos = kBoxByIndex[i];
    showBoxBanner();
}

// ---- interstitial

void admanager::RequestInterstital() {
    // The held ad is given up before the new one arrives, so the slot is empty during the load and
    // stays empty if the load fails.
    if (interstitial) {
        interstitial->destroy();
        interstitial.reset();
    }
    logInfo("Loading the interstitial ad.");
    // The number is captured with the request and compared when the answer comes. If loads 4 and 5
    // are both pending, the counter is 5: the answer to 4 is destroyed whenever it arrives and
    // only the answer to 5 may fill the slot.
    const unsigned generation = ++interstitialGeneration_;
    Runtime* rt = &runtime();
    rt->ads().loadInterstitial(
        InterstitialAdID, AdRequest{},
        [rt, self = handle<admanager>(), generation](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
            // The ad travels inside the task, because the SDK may answer off the main loop. If the
            // facade has gone by then, the task destroys the ad itself, as no slot will take it
            // over.
            rt->post([self, generation, ad = std::move(ad), error = std::move(error)]() mutable {
                if (admanager* m = self.get()) {
                    m->onInterstitialLoaded(generation, std::move(ad), std::move(error));
                } else if (ad) {
                    ad->destroy();
                }
            });
        });
}

void admanager::onInterstitialLoaded(unsigned generation, std::shared_ptr<InterstitialAd> ad,
                                     std::optional<AdError> error) {
    if (generation != interstitialGeneration_) {
        // A newer load has replaced this one.
        if (ad) ad->destroy();
        return;
    }
    // An ad that arrives together with an error counts as a failure and is destroyed below.
    // Nothing retries from here; the next show request finds the slot empty and loads again.
    if (ad && !error) {
        logInfo("Interstitial ad loaded with response : " + ad->responseDescription());
        interstitial = std::move(ad);
        RegisterEventHandlers(interstitial);
        return;
    }
    if (ad) ad->destroy();
    logError("interstitial ad failed to load an ad with error : " + errorText(error));
}

// An empty slot only starts a load; this call shows nothing, and the ad is not shown by itself
// once loaded. A loaded ad that cannot be shown at the moment stays in its slot.
void admanager::ShowGenericVideoAd() {
    if (!SdkPriorityInter) return;
    if (!interstitial) {
        RequestInterstital();
        return;
    }
    if (interstitial->canShow()) ShowSdkInterstitialAd();
}

// The remove-ads flag is checked here, at show time, so an interstitial loaded before ads were
// removed is still held back.
void admanager::ShowSdkInterstitialAd() {
    if (CanShowAds() && interstitial && interstitial->canShow()) interstitial->show();
}

// ---- rewarded video

void admanager::RequestRewardVideo() {
    logInfo("Loading the rewarded ad.11111");
    if (rewardedAd) {
        rewardedAd->destroy();
        rewardedAd.reset();
    }
    logInfo("Loading the rewarded ad.");
    // Rewarded loads have their own counter, so an interstitial request never makes a pending
    // rewarded answer look outdated.
    const unsigned generation = ++rewardedGeneration_;
    Runtime* rt = &runtime();
    rt->ads().loadRewarded(
        rewarded_Ad_ID, AdRequest{},
        [rt, self = handle<admanager>(), generation](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
            rt->post([self, generation, ad = std::move(ad), error = std::move(error)]() mutable {
                if (admanager* m = self.get()) {
                    m->onRewardedLoaded(generation, std::move(ad), std::move(error));
                } else if (ad) {
                    ad->destroy();
                }
            });
        });
}

void admanager::onRewardedLoaded(unsigned generation, std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
    // An outdated answer is dropped before the slot or the log is touched, even when it carries a
    // usable ad.
    if (generation != rewardedGeneration_) {
        if (ad) ad->destroy();
        return;
    }
    if (ad && !error) {
        logInfo("Rewarded ad loaded with response : " + ad->responseDescription());
        rewardedAd = std::move(ad);
        RegisterEventHandlers(rewardedAd);
        return;
    }
    if (ad) ad->destroy();
    logError("Rewarded ad failed to load an ad with error : " + errorText(error));
}

// The action is kept only if the video can be shown now. When the format is switched off, the slot
// is empty or the ad isn't ready, it is discarded without being called, and the caller must ask
// again.
void admanager::ShowRewardedVideAdGeneric(std::function<void()> action) {
    if (!SdkPriorityRewarded) return;
    if (!rewardedAd) {
        RequestRewardVideo();
        return;
    }
    if (rewardedAd->canShow()) ShowSdkRewarded(std::move(action));
}

void admanager::ShowSdkRewarded(std::function<void()> action) {
    // Repeats the caller's check so that show is never called on an empty slot, and starts a load
    // instead.
    if (!rewardedAd || !rewardedAd->canShow()) {
        RequestRewardVideo();
        logInfo("Rewarded Video ad not loaded");
        return;
    }
    // Touched only on the main loop; emptied by the first run so the action runs at most once.
    auto once = std::make_shared<std::function<void()>>(std::move(action));
    Runtime* rt = &runtime();
    rewardedAd->show([rt, once](AdReward reward) {
        // The player has earned the reward even if the facade is gone by now.
        rt->post([once, reward = std::move(reward)] {
            // The function is emptied before it runs, so a repeated reward callback, or one
            // triggered by the action itself, finds nothing to call. The log line is still written
            // for each callback.
            if (auto run = std::exchange(*once, nullptr)) run();
            logInfo(rewardLine(reward));
        });
    });
}

// altRewarded makes the answer true whatever the slot holds, so a true result does not by itself
// mean that a video can be shown.
bool admanager::isRewardAdLoaded() {
    if (altRewarded) return true;
    return rewardedAd && rewardedAd->canShow();
}

// ---- full-screen events

void admanager::RegisterEventHandlers(const std::shared_ptr<InterstitialAd>& ad) {
    Runtime* rt = &runtime();
    const Handle<admanager> self = handle<admanager>();
    // The callbacks are handed to the ad itself. Capturing a shared pointer in them would make the
    // ad keep itself alive, so they hold a weak one.
    const std::weak_ptr<InterstitialAd> weak = ad;
    FullScreenEvents events;
    events.paid = [rt, self](AdValue value) {
        onMainLoop(rt, self, [value](admanager&) { logInfo(paidLine("Interstitial ad", value)); });
    };
    events.impression = [rt, self] {
        onMainLoop(rt, self, [](admanager&) { logInfo("Interstitial ad recorded an impression."); });
    };
    events.clicked = [rt, self] { onMainLoop(rt, self, [](admanager&) { logInfo("Interstitial ad was clicked."); }); };
    events.opened = [rt, self] {
        onMainLoop(rt, self, [](admanager&) { logInfo("Interstitial ad full screen content opened."); });
    };
    events.closed = [rt, self, weak] {
        onMainLoop(rt, self, [weak](admanager& m) {
            // A newer ad already in the slot is kept.
            const auto closedAd = weak.lock();
            // An empty slot or the closed ad itself leads to a new load, which also destroys the
            // spent ad. If the closed ad no longer exists, closedAd is null and an occupied slot
            // is left alone.
            if (!m.interstitial || m.interstitial == closedAd) m.RequestInterstital();
            logInfo("Interstitial ad full screen content closed.");
        });
    };
    events.failedToOpen = [rt, self, weak](AdError error) {
        onMainLoop(rt, self, [weak, error](admanager& m) {
            logError("Interstitial ad failed to open full screen content with error : " + error.message);
            // The spent ad must not block the format: empty the slot so that the
            // next show request loads a new one.
            const auto failed = weak.lock();
            // The null check matters: with the ad gone and the slot empty, both sides would
            // compare equal and destroy would be called through a null pointer.
            if (failed && m.interstitial == failed) {
                m.interstitial->destroy();
                m.interstitial.reset();
            }
        });
    };
    ad->setEvents(std::move(events));
}

void admanager::RegisterEventHandlers(const std::shared_ptr<RewardedAd>& ad) {
    Runtime* rt = &runtime();
    const Handle<admanager> self = handle<admanager>();
    const std::weak_ptr<RewardedAd> weak = ad;
    FullScreenEvents events;
    events.paid = [rt, self](AdValue value) {
        onMainLoop(rt, self, [value](admanager&) { logInfo(paidLine("Rewarded ad", value)); });
    };
    events.impression = [rt, self] {
        onMainLoop(rt, self, [](admanager&) { logInfo("Rewarded ad recorded an impression."); });
    };
    events.clicked = [rt, self] { onMainLoop(rt, self, [](admanager&) { logInfo("Rewarded ad was clicked."); }); };
    events.opened = [rt, self] {
        onMainLoop(rt, self, [](admanager&) { logInfo("Rewarded ad full screen content opened."); });
    };
    // Closing is separate from earning the reward: this handler only refills the slot, while the
    // action runs from the callback given to show.
    events.closed = [rt, self, weak] {
        onMainLoop(rt, self, [weak](admanager& m) {
            const auto closedAd = weak.lock();
            if (!m.rewardedAd || m.rewardedAd == closedAd) m.RequestRewardVideo();
            logInfo("Rewarded ad full screen content closed.");
        });
    };
    events.failedToOpen = [rt, self, weak](AdError error) {
        onMainLoop(rt, self, [weak, error](admanager& m) {
            logError("Rewarded ad failed to open full screen content with error : " + error.message);
            const auto failed = weak.lock();
            // Only the ad that failed is removed; a newer one already in the slot stays available.
            if (failed && m.rewardedAd == failed) {
                m.rewardedAd->destroy();
                m.rewardedAd.reset();
            }
        });
    };
    ad->setEvents(std::move(events));
}

}  // namespace wh
