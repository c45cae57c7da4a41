/*
 * Activation switches the object in Player_Data off, through refs_.
 */
#include "game/mission/hud/OnEnable_.h"

namespace wh {

void OnEnable_::activated() { refs_.setActive(*this, Player_Data, "Player_Data", false); }

}  // namespace wh
