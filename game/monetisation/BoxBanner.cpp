#include "game/monetisation/BoxBanner.h"

#include "game/monetisation/admanager.h"

namespace wh {

void BoxBanner::activated() {
    admanager* ads = admanager::instance.get();
    if (ads == nullptr) return;
    ads->hideBannerTopCentre();
    ads->showBoxBanner();
}

// The top banner is not brought back here; the next screen start shows it.
void BoxBanner::deactivated() {
    if (admanager* ads = admanager::instance.get()) ads->hideBoxBanner();
}

}  // namespace wh
