#include "game/mission/modes/FlyingMode_.h"

#include "game/mission/Qor_GameHandler.h"
#include "game/mission/modes/CheckPoint_.h"
#include "platform/physics.h"
#include "platform/runtime.h"

namespace wh {

void FlyingMode_::triggerEnter(Collider& other) {
    // Only the body that may pass the point acts on it: a vehicle brings more
    // than one collider, and each entering one used to complete the mission.
    if (!other.object().hasTag(TagName)) return;
    refs_.spawn(*this, ParticlePerfeb, "ParticlePerfeb", other.transform().position(), other.transform().rotation());
    object().setActive(false);
    // An unset or already destroyed next point must not keep the final
    // point from completing the mission.
    if (SceneObject* next = refs_.need(*this, NextPoint, "NextPoint")) next->setActive(true);
    if (CheckPoint_* counter = refs_.need(*this, CheckPoint_::instance, "CheckPoint_::instance")) counter->ShowCoin();
    if (!Final) return;
    if (Qor_GameHandler* game = refs_.need(*this, Qor_GameHandler::instance, "Qor_GameHandler::instance")) {
        game->MissionAccomplishd();
    }
}

// A passed point is gone for good.
void FlyingMode_::deactivated() { runtime().scenes().destroy(object(), kDestroyAfterSeconds); }

}  // namespace wh
