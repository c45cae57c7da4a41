#include "game/mission/MissionTypes.h"

#include "game/mission/Qor_GameHandler.h"
#include "platform/registry.h"

namespace wh {

void registerMissionTypes() {
    Registry& registry = Registry::global();
    registry.add<Qor_GameHandler>();
}

}  // namespace wh
