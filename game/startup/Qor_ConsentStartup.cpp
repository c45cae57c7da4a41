#include "game/startup/Qor_ConsentStartup.h"

#include "game/monetisation/admanager.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace wh {

namespace {

// The answer may come after the start-up scene is gone (the splash is short,
// a consent form can take longer), so nothing here refers to the component:
// the work reaches the facade through its instance on the main loop.
void startAds() {
    admanager* ads = admanager::instance.get();
    if (ads == nullptr) {
        logError("consent start-up: no ad facade (admanager) exists to initialise; ads stay off for this run");
        return;
    }
    ads->Initialization();
}

void onConsentInfo(Runtime& runtime, bool canRequestAds, bool formAvailable) {
    if (canRequestAds || !formAvailable) {
        startAds();
        return;
    }
    Runtime* rt = &runtime;
    rt->consent().showFormIfRequired([rt] { rt->post([] { startAds(); }); });
}

}  // namespace

void Qor_ConsentStartup::created() {
    Runtime* rt = &runtime();
    rt->consent().requestInfo([rt](bool canRequestAds, bool formAvailable) {
        rt->post([rt, canRequestAds, formAvailable] { onConsentInfo(*rt, canRequestAds, formAvailable); });
    });
}

}  // namespace wh
