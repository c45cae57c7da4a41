#include "game/mission/zones/StageGate.h"

namespace wh {

void StageGate::update() {
    if (opened_) return;
    for (const Handle<SceneObject>& stage : Stages) {
        // A taken stage is switched off, a passed course point destroyed.
        if (const SceneObject* s = stage.get(); s != nullptr && s->ownActive()) return;
    }
    opened_ = true;
    refs_.setActive(*this, Goal, "Goal", true);
}

}  // namespace wh
