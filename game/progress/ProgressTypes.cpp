/*
 * Adds this folder's components to the global registry, so scenes can create them by type name.
 */
#include "game/progress/ProgressTypes.h"

#include "game/progress/BalanceRise.h"
#include "game/progress/Qor_Mandwali.h"
#include "platform/registry.h"

namespace wh {

void registerProgressTypes() {
    Registry::global().add<Qor_Mandwali>();
    Registry::global().add<BalanceRise>();
}

}  // namespace wh
