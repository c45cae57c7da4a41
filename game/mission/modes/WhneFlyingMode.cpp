/*
 * Switches Door on as a body tagged PlayerName enters the trigger and off as it leaves; other
 * bodies change nothing.
 */
#include "game/mission/modes/WhneFlyingMode.h"

#include "platform/physics.h"

namespace wh {

void WhneFlyingMode::triggerEnter(Collider& other) {
    if (other.object().hasTag(PlayerName)) refs_.setActive(*this, Door, "Door", true);
}

void WhneFlyingMode::triggerLeave(Collider& other) {
    if (other.object().hasTag(PlayerName)) refs_.setActive(*this, Door, "Door", false);
}

}  // namespace wh
