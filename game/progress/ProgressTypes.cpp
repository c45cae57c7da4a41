#include "game/progress/ProgressTypes.h"

#include "platform/registry.h"

namespace wh {

void registerProgressTypes() {}

}  // namespace wh
