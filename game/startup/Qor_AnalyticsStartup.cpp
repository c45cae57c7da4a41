/*
 * Turns analytics collection on when the component is created, provided the service's own
 * dependency check passes; when collection is already on, it returns before that check.
 */
#include "game/startup/Qor_AnalyticsStartup.h"

#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace wh {

void Qor_AnalyticsStartup::created() {
    Analytics& analytics = runtime().analytics();
    if (analytics.collectionEnabled()) return;
    if (!analytics.checkDependencies()) {
        logError("analytics start-up: the analytics service cannot run; events of this run are not written");
        return;
    }
    analytics.setCollectionEnabled(true);
    logInfo("analytics collection enabled");
}

}  // namespace wh
