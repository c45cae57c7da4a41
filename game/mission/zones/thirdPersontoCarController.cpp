/*
 * Switches Door on or off as colliders tagged CompareTag enter or leave; other colliders change
 * nothing and the last event decides.
 */
#include "game/mission/zones/thirdPersontoCarController.h"

#include "platform/physics.h"

namespace wh {

void thirdPersontoCarController::triggerEnter(Collider& other) {
    if (other.object().hasTag(CompareTag)) refs_.setActive(*this, Door, "Door", true);
}

void thirdPersontoCarController::triggerLeave(Collider& other) {
    if (other.object().hasTag(CompareTag)) refs_.setActive(*this, Door, "Door", false);
}

}  // namespace wh
