#pragma once
// The local ad network's banners and full-screen ads and the local consent
// form, as the window's screen overlays. Either service may be missing.

#include "engine/core/ScreenOverlays.h"

namespace wh {

class LocalAdNetwork;
class LocalConsent;

class LocalOverlays final : public ScreenOverlays {
public:
    LocalOverlays(LocalAdNetwork* ads, LocalConsent* consent) : ads_(ads), consent_(consent) {}

    std::vector<BannerPlaceholder> visibleBanners() const override;
    std::optional<OverlayInfo> currentOverlay() const override;
    void clickOverlay() override;
    void closeOverlay() override;
    bool consentPending() const override;
    void answerConsent(bool accept) override;

private:
    LocalAdNetwork* ads_;
    LocalConsent* consent_;
};

}  // namespace wh
