#pragma once
// What the SDKs put over the game and what the player answers there: ad
// banners, the full-screen ad and the consent form. The window shows and
// closes these through this interface without knowing which SDK is behind
// them; the local SDKs are one implementation, a vendor's would be another.

#include <optional>
#include <string>
#include <vector>

#include "platform/ads.h"

namespace wh {

// A banner on screen, drawn by the window as a labelled placeholder.
struct BannerPlaceholder {
    std::string adUnit;
    AdSize size = AdSize::Banner;
    AdAnchor anchor = AdAnchor::Top;
    int width = 0;  // in screen points: 320x50 or 300x250
    int height = 0;
};

enum class FullScreenKind { Interstitial, Rewarded };

// The full-screen ad that is up.
struct OverlayInfo {
    FullScreenKind kind = FullScreenKind::Interstitial;
    std::string adUnit;
    std::string description;  // the ad's response description
    double secondsLeft = 0.0;

    bool rewarded() const { return kind == FullScreenKind::Rewarded; }
};

class ScreenOverlays {
public:
    virtual ~ScreenOverlays() = default;

    // Banners on screen, oldest first.
    virtual std::vector<BannerPlaceholder> visibleBanners() const = 0;
    // The full-screen ad that is up, if any.
    virtual std::optional<OverlayInfo> currentOverlay() const = 0;
    // The player taps the full-screen ad, or closes it.
    virtual void clickOverlay() = 0;
    virtual void closeOverlay() = 0;
    // The consent form waits for the player's answer.
    virtual bool consentPending() const = 0;
    virtual void answerConsent(bool accept) = 0;
};

}  // namespace wh
