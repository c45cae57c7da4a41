/*
 * Passes the window's queries and taps on to the ad network and the consent service; with a null
 * pointer a query reports nothing on screen and an action does nothing.
 */
#include "engine/sdk/LocalOverlays.h"

#include "engine/sdk/LocalAdNetwork.h"
#include "engine/sdk/LocalConsent.h"

namespace wh {

std::vector<BannerPlaceholder> LocalOverlays::visibleBanners() const {
    return ads_ != nullptr ? ads_->visibleBanners() : std::vector<BannerPlaceholder>{};
}

std::optional<OverlayInfo> LocalOverlays::currentOverlay() const {
    return ads_ != nullptr ? ads_->currentOverlay() : std::nullopt;
}

void LocalOverlays::clickOverlay() {
    // The false returned when no ad is up is dropped, so a late tap has no effect.
    if (ads_ != nullptr) ads_->clickOverlay();
}

void LocalOverlays::closeOverlay() {
    if (ads_ != nullptr) ads_->closeOverlay();
}

bool LocalOverlays::consentPending() const { return consent_ != nullptr && consent_->pendingForm(); }

void LocalOverlays::answerConsent(bool accept) {
    if (consent_ != nullptr) consent_->answer(accept);
}

}  // namespace wh
