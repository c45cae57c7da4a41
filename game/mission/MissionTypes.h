#pragma once

namespace wh {

// Registers the component types of game/mission/.
void registerMissionTypes();

}  // namespace wh
