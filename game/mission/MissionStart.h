#pragma once
// The set-up half of the mission controller: for the stored play mode, the
// chosen vehicle at the mission's spawn point, only the current mission's
// content kept, the timer armed, the objective shown and the flying coin bar.

#include <vector>

#include "game/common/RefCheck.h"
#include "game/mission/Mission_Data.h"
#include "game/progress/PlayMode.h"

namespace wh {

class Qor_GameHandler;
class SceneObject;

class MissionStart {
public:
    MissionStart(Qor_GameHandler& handler, RefCheck& refs) : handler_(handler), refs_(refs) {}

    void enablePlayers();
    void enableMissions();
    void gameObjective();
    void gameModesHandle();

private:
    void placeChosen(SceneObject& vehicle, PlayMode mode, int cm);
    // Modes 1 and 3: the current entry's content stays, the others' is destroyed; then the timer.
    void keepCurrentMission(PlayMode mode, int cm);
    void keepFreeRoaming(int cm);
    void clearForSandbox();

    Qor_GameHandler& handler_;
    RefCheck& refs_;
};

}  // namespace wh
