#include "game/mission/hud/Arrow_.h"

#include "platform/runtime.h"

namespace wh {

void Arrow_::afterUpdate() {
    SceneObject* target = runtime().scenes().firstTagged(kFinishTag);
    Checkpoint = target != nullptr ? target->handle() : Handle<SceneObject>();
    if (target == nullptr) {
        // Hidden for good: nothing here brings the arrow back.
        object().setActive(false);
        return;
    }
    transform().lookAt(target->transform().position(), Vec3(0.0F, 1.0F, 0.0F));
}

}  // namespace wh
