#include "game/mission/MissionTypes.h"

#include "platform/registry.h"

namespace wh {

void registerMissionTypes() {}

}  // namespace wh
