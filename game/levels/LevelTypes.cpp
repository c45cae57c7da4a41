/*
 * Adds the level selection, road network and traffic types to the global registry, with one add
 * call for each type.
 */
#include "game/levels/LevelTypes.h"

#include "game/levels/Qor_LevelSelection.h"
#include "game/levels/RoadNetwork.h"
#include "game/levels/Traffic.h"
#include "platform/registry.h"

namespace wh {

void registerLevelTypes() {
    Registry::global().add<Qor_LevelSelection>();
    Registry::global().add<RoadNetwork>();
    Registry::global().add<Traffic>();
}

}  // namespace wh
