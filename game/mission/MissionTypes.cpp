/*
 * Adds the mission part's component types to the global registry, so that the rest of the program
 * can reach them there. Everything happens in a single function, which has to run before anything
 * relies on these types being registered. The registered classes come from the controller, the
 * manager, the HUD, the play modes, the player, the results and the zones. Each header included
 * from the mission folders, apart from this file's own, belongs to a type added below.
 */
#include "game/mission/MissionTypes.h"

#include "game/mission/GameManger_.h"
#include "game/mission/Qor_GameHandler.h"
#include "game/mission/hud/ArrowFace.h"
#include "game/mission/hud/Arrow_.h"
#include "game/mission/hud/CounterTotal.h"
#include "game/mission/hud/HudRelevance.h"
#include "game/mission/hud/Minimap.h"
#include "game/mission/hud/ObjectiveFold.h"
#include "game/mission/hud/OnEnable_.h"
#include "game/mission/hud/OwnVehicleMarker.h"
#include "game/mission/hud/SafeColours.h"
#include "game/mission/hud/Speedometer.h"
#include "game/mission/hud/SteeringGuide.h"
#include "game/mission/hud/TEXTYOTEXT.h"
#include "game/mission/hud/WatchReplayButton.h"
#include "game/mission/modes/CheckPoint_.h"
#include "game/mission/modes/Check_Data.h"
#include "game/mission/modes/FlightRecovery.h"
#include "game/mission/modes/FlyingModeLevelHandler.h"
#include "game/mission/modes/FlyingMode_.h"
#include "game/mission/modes/FreeModeCoinHandler.h"
#include "game/mission/modes/FreeModeHandler.h"
#include "game/mission/modes/WhneFlyingMode.h"
#include "game/mission/player/AtDrivenVehicle.h"
#include "game/mission/player/GhostRunner.h"
#include "game/mission/player/PlayerRotation.h"
#include "game/mission/player/Player_Data.h"
#include "game/mission/player/Player_Spawner.h"
#include "game/mission/results/Confetti.h"
#include "game/mission/results/MissionResult.h"
#include "game/mission/results/PanelRows.h"
#include "game/mission/zones/CheckPointScript.h"
#include "game/mission/zones/Check_Condition.h"
#include "game/mission/zones/DaagetoThePlayer.h"
#include "game/mission/zones/Enable.h"
#include "game/mission/zones/Player_Hit.h"
#include "game/mission/zones/StageGate.h"
#include "game/mission/zones/thirdPersontoCarController.h"
#include "platform/registry.h"

namespace wh {

// A new mission component needs two edits here: its header above, because the template needs the
// full class, and one add line below. Each type is listed once; keep it that way when adding to
// the list.
void registerMissionTypes() {
    Registry& registry = Registry::global();
    // The controller's helpers, such as MissionStart, MissionReward, MissionPanels and
    // MissionTimer, do not belong in this list. They are plain classes built with references to
    // the controller and its RefCheck, not components.
    registry.add<Qor_GameHandler>();
    // GameManger_ shows what a type brings along: a type name, a fields template that names its
    // data members, and a list of named operations. Renaming a string there changes what data and
    // callers must use, even though the C++ still compiles.
    registry.add<GameManger_>();
    registry.add<HudRelevance>();
    registry.add<AtDrivenVehicle>();
    registry.add<Speedometer>();
    registry.add<StageGate>();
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
    registry.add<ObjectiveFold>();
    registry.add<CounterTotal>();
    registry.add<MissionResult>();
    registry.add<Confetti>();
    registry.add<PanelRows>();
}

}  // namespace wh
