#include "game/startup/StartupTypes.h"

#include "platform/registry.h"

namespace wh {

void registerStartupTypes() {}

}  // namespace wh
