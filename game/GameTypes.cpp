/*
 * Registers the game's component types by calling the registration function of each game area in
 * turn, so a new area has to add its call here to be registered.
 */
#include "game/GameTypes.h"

#include "game/frontend/FrontendTypes.h"
#include "game/levels/LevelTypes.h"
#include "game/mission/MissionTypes.h"
#include "game/monetisation/MonetisationTypes.h"
#include "game/progress/ProgressTypes.h"
#include "game/startup/StartupTypes.h"
#include "game/vehicles/VehicleTypes.h"

namespace wh {

void registerGameTypes() {
    registerProgressTypes();
    registerMonetisationTypes();
    registerStartupTypes();
    registerFrontendTypes();
    registerMissionTypes();
    registerLevelTypes();
    registerVehicleTypes();
}

}  // namespace wh
