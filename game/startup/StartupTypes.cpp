/*
 * Adds the three start-up component types to the global registry, which must happen before they
 * are looked up there.
 */
#include "game/startup/StartupTypes.h"

#include "game/startup/CrossPromotionTile.h"
#include "game/startup/Qor_AnalyticsStartup.h"
#include "game/startup/Qor_ConsentStartup.h"
#include "platform/registry.h"

namespace wh {

void registerStartupTypes() {
    Registry::global().add<Qor_ConsentStartup>();
    Registry::global().add<Qor_AnalyticsStartup>();
    Registry::global().add<CrossPromotionTile>();
}

}  // namespace wh
