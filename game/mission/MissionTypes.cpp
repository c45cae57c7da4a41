#include "game/mission/MissionTypes.h"

#include "game/mission/ArrowFace.h"
#include "game/mission/Arrow_.h"
#include "game/mission/AtDrivenVehicle.h"
#include "game/mission/CheckPointScript.h"
#include "game/mission/CheckPoint_.h"
#include "game/mission/Check_Condition.h"
#include "game/mission/Check_Data.h"
#include "game/mission/DaagetoThePlayer.h"
#include "game/mission/Enable.h"
#include "game/mission/FlightRecovery.h"
#include "game/mission/FlyingModeLevelHandler.h"
#include "game/mission/FlyingMode_.h"
#include "game/mission/FreeModeCoinHandler.h"
#include "game/mission/FreeModeHandler.h"
#include "game/mission/GameManger_.h"
#include "game/mission/GhostRunner.h"
#include "game/mission/HudRelevance.h"
#include "game/mission/Minimap.h"
#include "game/mission/OnEnable_.h"
#include "game/mission/OwnVehicleMarker.h"
#include "game/mission/PlayerRotation.h"
#include "game/mission/Player_Data.h"
#include "game/mission/Player_Hit.h"
#include "game/mission/Player_Spawner.h"
#include "game/mission/Qor_GameHandler.h"
#include "game/mission/SafeColours.h"
#include "game/mission/Speedometer.h"
#include "game/mission/SteeringGuide.h"
#include "game/mission/TEXTYOTEXT.h"
#include "game/mission/WatchReplayButton.h"
#include "game/mission/WhneFlyingMode.h"
#include "game/mission/thirdPersontoCarController.h"
#include "platform/registry.h"

namespace wh {

void registerMissionTypes() {
    Registry& registry = Registry::global();
    registry.add<Qor_GameHandler>();
    registry.add<GameManger_>();
    registry.add<HudRelevance>();
    registry.add<AtDrivenVehicle>();
    registry.add<Speedometer>();
    registry.add<SteeringGuide>();
    registry.add<SafeColours>();
    registry.add<Minimap>();
    registry.add<CheckPointScript>();
    registry.add<Arrow_>();
    registry.add<ArrowFace>();
    registry.add<Check_Data>();
    registry.add<FreeModeCoinHandler>();
    registry.add<FreeModeHandler>();
    registry.add<FlyingMode_>();
    registry.add<FlightRecovery>();
    registry.add<OwnVehicleMarker>();
    registry.add<CheckPoint_>();
    registry.add<Player_Hit>();
    registry.add<FlyingModeLevelHandler>();
    registry.add<Check_Condition>();
    registry.add<Enable>();
    registry.add<DaagetoThePlayer>();
    registry.add<thirdPersontoCarController>();
    registry.add<WhneFlyingMode>();
    registry.add<PlayerRotation>();
    registry.add<Player_Data>();
    registry.add<OnEnable_>();
    registry.add<TEXTYOTEXT>();
    registry.add<Player_Spawner>();
    registry.add<WatchReplayButton>();
    registry.add<GhostRunner>();
}

}  // namespace wh
