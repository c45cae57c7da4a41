#pragma once

namespace wh {

// Registers the component types of game/progress/.
void registerProgressTypes();

}  // namespace wh
