/*
 * Sets a scene up for the stored play mode, taking the vehicle and mission numbers from the saved
 * data and the mission entries from the controller. enablePlayers leaves just the selected vehicle
 * active and places it; enableMissions removes content that is not wanted, arms the timer and lets
 * time and sound run. gameObjective and gameModesHandle then only touch the panels. The class
 * keeps no state of its own: results such as isTimerEnabled and MissionTime are written into the
 * controller. Destroyed content is gone for the life of the scene, so another mission needs a
 * reload.
 */
#include "game/mission/MissionStart.h"

#include <string>

#include "game/mission/Qor_GameHandler.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace wh {

void MissionStart::enablePlayers() {
    const PlayMode mode = storedPlayMode(handler_.runtime().prefs());
    if (mode == PlayMode::None) return;
    const int selected = Qor_SecretData::Instance().finalPlayer();
    const int count = static_cast<int>(handler_.players.size());
    if (selected < 0 || selected >= count) {
        // Only logged, without returning: the loop below still runs, matches no index and switches
        // every vehicle off.
        logError("Qor_GameHandler: the stored vehicle index " + std::to_string(selected) + " is outside players (" +
                 std::to_string(count) + " entries) of " + handler_.object().path() + "; no vehicle is activated");
    }
    const int cm = Qor_SecretData::Instance().CurrentMission;
    for (int i = 0; i < count; ++i) {
        SceneObject* vehicle = handler_.players[static_cast<std::size_t>(i)].get();
        if (vehicle == nullptr) {
            logError("Qor_GameHandler: entry " + std::to_string(i) + " of players of " + handler_.object().path() +
                     " names no object; it is skipped");
            continue;
        }
        // Vehicles are switched off, not destroyed, unlike the mission content.
        if (i != selected) {
            vehicle->setActive(false);
            continue;
        }
        placeChosen(*vehicle, mode, cm);
    }
}

// Activates the chosen vehicle even when no spawn point is found; SetPlayerPosition then receives
// a null point. A missing entry and an entry without a point are told apart, and only the second
// is reported here.
void MissionStart::placeChosen(SceneObject& vehicle, PlayMode mode, int cm) {
    // The sandbox starts where free roaming does.
    const Mission_Data* spawn = handler_.missionAt(mode, mode == PlayMode::Sandbox ? handler_.x : cm, "EnablePlayers");
    SceneObject* point = spawn != nullptr ? spawn->PlayerSpawnPoint.get() : nullptr;
    if (spawn != nullptr && point == nullptr) refs_.report(handler_, "PlayerSpawnPoint", "is not set; skipped");
    // Career places before activating; the other modes the other way round.
    if (mode == PlayMode::Career) {
        handler_.SetPlayerPosition(&vehicle, point);
        vehicle.setActive(true);
    } else {
        vehicle.setActive(true);
        handler_.SetPlayerPosition(&vehicle, point);
    }
}

void MissionStart::enableMissions() {
    Runtime& runtime = handler_.runtime();
    const PlayMode mode = storedPlayMode(runtime.prefs());
    const int cm = Qor_SecretData::Instance().CurrentMission;
    if (mode == PlayMode::Career || mode == PlayMode::Flying) {
        keepCurrentMission(mode, cm);
    } else if (mode == PlayMode::FreeRoaming) {
        keepFreeRoaming(cm);
    } else if (mode == PlayMode::Sandbox) {
        clearForSandbox();
    }
    // Done for every mode, including none: a scene left from the pause panel had its time scale at
    // 0, and the new one must not start frozen.
    runtime.time().setTimeScale(1.0F);
    runtime.audio().setListenerPaused(false);
}

void MissionStart::keepCurrentMission(PlayMode mode, int cm) {
    // The list is dereferenced unchecked, so this may be called only for modes that have one;
    // enableMissions calls it for Career and Flying.
    std::vector<Mission_Data>& list = *handler_.missionList(mode);
    for (std::size_t i = 0; i < list.size(); ++i) {
        SceneObject* content = list[i].MissionObject.get();
        if (content == nullptr) {
            // An entry without content is reported only if it is the current one, since for the
            // others there is nothing to remove anyway.
            if (static_cast<int>(i) == cm) refs_.report(handler_, "MissionObject", "is not set; skipped");
            continue;
        }
        if (static_cast<int>(i) == cm) {
            content->setActive(true);
        } else {
            // If cm lies outside the list, no index matches and all content is destroyed; the
            // timer is then switched off below.
            handler_.runtime().scenes().destroy(*content);
        }
    }
    Game_Arrtitributes& ui = handler_.Game_Elements;
    if (const Mission_Data* m = handler_.missionAt(mode, cm, "EnableMissions")) {
        handler_.isTimerEnabled = m->isTimeBased;
        refs_.setActive(handler_, ui.Timer, "Game_Elements.Timer", handler_.isTimerEnabled);
        // Computed in 64 bits so that a large minute count cannot overflow before the conversion.
        // 2 minutes and 30 seconds give 150.
        const long long limit = static_cast<long long>(m->Minutes) * 60 + m->Seconds;
        // MissionTime is filled even when the mission is not time based; isTimerEnabled carries
        // that decision.
        handler_.MissionTime = static_cast<float>(limit);
    } else {
        handler_.isTimerEnabled = false;
        refs_.setActive(handler_, ui.Timer, "Game_Elements.Timer", false);
    }
}

void MissionStart::keepFreeRoaming(int cm) {
    logInfo("Free Mode");
    const int x = handler_.x;
    // Only the entry at x is examined. It stays when the stored mission number equals x and is
    // destroyed otherwise; other entries are not touched.
    if (const Mission_Data* m = handler_.missionAt(PlayMode::FreeRoaming, x, "EnableMissions")) {
        if (SceneObject* content = m->MissionObject.get()) {
            if (x == cm) {
                content->setActive(true);
            } else {
                handler_.runtime().scenes().destroy(*content);
            }
        }
    }
}

void MissionStart::clearForSandbox() {
    // Nothing to do but drive: no mission's content, so no goal, pickups or payments.
    logInfo("Sandbox Mode");
    for (Mission_Data& m : handler_.Missions) {
        // Entries whose content is not set are passed over without a report, as there is nothing
        // to clear.
        if (SceneObject* content = m.MissionObject.get()) handler_.runtime().scenes().destroy(*content);
    }
}

void MissionStart::gameObjective() {
    const PlayMode mode = storedPlayMode(handler_.runtime().prefs());
    // Free roaming and the sandbox have no objective text, so their panel is left as it is.
    if (mode != PlayMode::Career && mode != PlayMode::Flying) return;
    const Mission_Data* m = handler_.missionAt(mode, Qor_SecretData::Instance().CurrentMission, "GameObjective");
    // An empty text leaves the panel alone, so no blank box opens.
    if (m == nullptr || m->Objectives.empty()) return;
    Game_Arrtitributes& ui = handler_.Game_Elements;
    refs_.setActive(handler_, ui.objectivePanel, "Game_Elements.objectivePanel", true);
    refs_.setText(handler_, ui.objectiveText, "Game_Elements.objectiveText", m->Objectives);
}

void MissionStart::gameModesHandle() {
    if (storedPlayMode(handler_.runtime().prefs()) != PlayMode::Flying) return;
    // This reads the stored flying progress, not CurrentMission, so replaying an earlier mission
    // does not change the choice.
    const int v = Qor_SecretData::Instance().MissionFlying();
    // The bar is hidden for the even values from 0 to 8 and shown for everything else: 4 hides it,
    // 5 shows it, and so does 10.
    if (v == 0 || v == 2 || v == 4 || v == 6 || v == 8) {
        refs_.setActive(handler_, handler_.CoinBar, "CoinBar", false);
        logInfo("No Flying Mode Level");
    } else {
        refs_.setActive(handler_, handler_.CoinBar, "CoinBar", true);
        logInfo("Flying Mode Level");
    }
}

}  // namespace wh
