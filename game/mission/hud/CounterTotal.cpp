/*
 * Counts the current mission's checkpoints and course points and writes the total to a label,
 * once, in the first update that finds a mission controller.
 */
#include "game/mission/hud/CounterTotal.h"

#include <string>

#include "game/mission/Qor_GameHandler.h"
#include "game/mission/modes/FlyingMode_.h"
#include "game/mission/zones/CheckPointScript.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/runtime.h"

namespace wh {

int CounterTotal::stagesBelow(const SceneObject& content) {
    int n = 0;
    for (const CheckPointScript* c : content.findAllBelow<CheckPointScript>(true)) {
        // The match is on part of the name and is case-sensitive: "CheckPoint 2" counts,
        // "Checkpoint 2" does not.
        if (c->object().name().find("CheckPoint") != std::string::npos) ++n;
    }
    // Each course point counts once, when what it waits for passes it.
    return n + static_cast<int>(content.findAllBelow<FlyingMode_>(true).size());
}

void CounterTotal::update() {
    if (counted_) return;
    // First frames come before updates, so the mission controller has set the mission up.
    Qor_GameHandler* handler = Qor_GameHandler::instance.get();
    // Returns before counted_ is set, so the count is tried again on the next update.
    if (handler == nullptr) return;
    counted_ = true;
    const PlayMode mode = storedPlayMode(runtime().prefs());
    if (mode == PlayMode::Career || mode == PlayMode::Flying) {
        const std::vector<Mission_Data>* list = handler->missionList(mode);
        const int cm = Qor_SecretData::Instance().CurrentMission;
        // The range is tested here and not through missionAt, so an index outside the list leaves
        // the total at 0 without an error line.
        if (list != nullptr && cm >= 0 && cm < static_cast<int>(list->size())) {
            if (const SceneObject* content = (*list)[static_cast<std::size_t>(cm)].MissionObject.get()) {
                total_ = stagesBelow(*content);
            }
        }
    }
    refs_.setText(*this, TotalText, "TotalText", total_ > 0 ? "/" + std::to_string(total_) : "");
}

}  // namespace wh
