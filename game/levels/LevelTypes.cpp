#include "game/levels/LevelTypes.h"

#include "platform/registry.h"

namespace wh {

void registerLevelTypes() {}

}  // namespace wh
