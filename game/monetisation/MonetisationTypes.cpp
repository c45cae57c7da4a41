/*
 * Adds this folder's component types to the global registry, one call for each type, so a new
 * component type here needs its own line too.
 */
#include "game/monetisation/MonetisationTypes.h"

#include "game/monetisation/BoxBanner.h"
#include "game/monetisation/Qor_ShopManging.h"
#include "game/monetisation/RewardedVideoButton.h"
#include "game/monetisation/admanager.h"
#include "platform/registry.h"

namespace wh {

void registerMonetisationTypes() {
    Registry::global().add<admanager>();
    Registry::global().add<BoxBanner>();
    Registry::global().add<Qor_ShopManging>();
    Registry::global().add<RewardedVideoButton>();
}

}  // namespace wh
