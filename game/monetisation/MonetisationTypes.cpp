#include "game/monetisation/MonetisationTypes.h"

#include "platform/registry.h"

namespace wh {

void registerMonetisationTypes() {}

}  // namespace wh
