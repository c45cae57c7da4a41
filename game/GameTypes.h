#pragma once

namespace wh {

// Registers every component type of the game.
void registerGameTypes();

}  // namespace wh
