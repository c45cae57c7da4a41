/*
 * Declares the component that owns the game's ads, with one slot per banner position and per
 * full-screen format, where an empty pointer means nothing is held. The settings come first and
 * can be filled from scene data or configuration, the slots follow, and the private part holds the
 * helpers and counters that match SDK answers to requests. Callers go through instance, which is
 * set in created, so they must allow for it being null before then.
 */
#pragma once
// The game's single entry point to advertising: six position banners, the box
// banner, one interstitial and one rewarded video, and the remove-ads switch.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "game/monetisation/BoxBanner.h"
#include "platform/ads.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

// The numbers index the name table below, so a new position belongs at the end and also needs a
// name and a case in boxAnchor.
enum class BannerBoxPos {
    bottomleft = 0,
    bottomRight,
    TopLeft,
    TopRight,
    Center,
    Top,
    Bottom,
    CenterLeft,
    CenterRight
};

// The argument only selects the overload; its value is not read. Names follow the enum order, so
// entry 5, "Top", belongs to Top = 5.
inline std::span<const char* const> enumNames(BannerBoxPos) {
    static constexpr const char* kNames[] = {"bottomleft", "bottomRight", "TopLeft",    "TopRight",   "Center",
                                             "Top",        "Bottom",      "CenterLeft", "CenterRight"};
    return kNames;
}

class admanager : public Component {
public:
    static constexpr const char* kTypeName = "admanager";
    static Handle<admanager> instance;

    bool removeAllAds = false;
    // When one of these two switches is false, the matching public show call returns at once,
    // without showing or loading anything.
    bool SdkPriorityInter = true;
    bool SdkPriorityRewarded = true;
    std::string bannerAdId1 = "local-banner-1";
    std::string bannerAdId2 = "local-banner-2";
    std::string bannerAdId3 = "local-banner-3";
    std::string bannerAdId4 = "local-banner-4";
    std::string bannerAdId5 = "local-box-5";
    std::string InterstitialAdID = "local-interstitial";
    std::string rewarded_Ad_ID = "local-rewarded";
    std::string applicationId = "local-app";
    bool altRewarded = false;
    BannerBoxPos boxbannerpos = BannerBoxPos::Center;

    std::shared_ptr<BannerView> bannerAdBottomLeft, bannerAdBottomRight, bannerAdTopLeft, bannerAdTopCentre,
        bannerAdBottomCentre, bannerAdTopRight;
    std::shared_ptr<BannerView> BannerAdBox;
    std::shared_ptr<InterstitialAd> interstitial;
    std::shared_ptr<RewardedAd> rewardedAd;
    // Key of the stored preference, not a setting: 1 under this key turns ads off. It differs from
    // the RemoveAds method only in its first letter.
    const std::string removeAds = "REMOVEADS";
    // Set from the SDK's answer, so it is still false while initialisation is running.
    bool isInitialized = false;

    template <class V>
    void fields(V& v) {
        v("removeAllAds", removeAllAds);
        v("SdkPriorityInter", SdkPriorityInter);
        v("SdkPriorityRewarded", SdkPriorityRewarded);
        v("bannerAdId1", bannerAdId1);
        v("bannerAdId2", bannerAdId2);
        v("bannerAdId3", bannerAdId3);
        v("bannerAdId4", bannerAdId4);
        v("bannerAdId5", bannerAdId5);
        v("InterstitialAdID", InterstitialAdID);
        v("rewarded_Ad_ID", rewarded_Ad_ID);
        v("applicationId", applicationId);
        v("altRewarded", altRewarded);
        v("boxbannerpos", boxbannerpos);
        v("isInitialized", isInitialized);
    }
    static void operations(OperationList<admanager>& op);

    void created() override;

    void Initialization();
    void RemoveAds(bool remove);
    bool CanShowAds();

    void showbannerbottomLeft();
    void hideBottomLeftBanner();
    void showbannerbottomRight();
    void hideBottomRightBanner();
    void showBannerAdBottomCentre();
    void hideBannerBottomCentre();
    void showBannerAdTopCentre();
    void hideBannerTopCentre();
    void showbannerTopLeft();
    void hideTopLeftBanner();
    void showbannerTopRight();
    void hideTopRightBanner();
    void showBoxBanner();
    void hideBoxBanner();
    void ShowBoxBanner(int i);

    void RequestInterstital();
    void ShowGenericVideoAd();
    void RequestRewardVideo();
    // The action runs once, on the main loop, when the reward is earned.
    void ShowRewardedVideAdGeneric(std::function<void()> action);
    // Lets a caller test before offering a video, since a show request without a ready ad drops
    // its action.
    bool isRewardAdLoaded();

private:
    using Slot = std::shared_ptr<BannerView>;
    using HideOp = void (admanager::*)();

    void ShowSdkInterstitialAd();
    void ShowSdkRewarded(std::function<void()> action);
    void RegisterEventHandlers(const std::shared_ptr<InterstitialAd>& ad);
    void RegisterEventHandlers(const std::shared_ptr<RewardedAd>& ad);

    // The slot and the hide operation must belong together, because showing relies on that
    // operation to empty the slot.
    void showBanner(Slot& slot, HideOp hide, const std::string& adUnit, AdSize size, AdAnchor anchor);
    void hideBanner(Slot& slot);
    void onInterstitialLoaded(unsigned generation, std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error);
    void onRewardedLoaded(unsigned generation, std::shared_ptr<RewardedAd> ad, std::optional<AdError> error);

    // Initialisation is asked for once, even when a second call comes before
    // the SDK has answered.
    bool initializeRequested_ = false;
    // Each load gets a number; the answer of a load that a newer one replaced
    // is dropped, so a slot holds exactly one ad.
    unsigned interstitialGeneration_ = 0;
    unsigned rewardedGeneration_ = 0;
};

}  // namespace wh
