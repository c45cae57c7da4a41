#include "game/frontend/FrontendTypes.h"

#include "platform/registry.h"

namespace wh {

void registerFrontendTypes() {}

}  // namespace wh
