#pragma once

namespace wh {

// Registers the component types of game/levels/.
void registerLevelTypes();

}  // namespace wh
