#pragma once

namespace wh {

// Registers the component types of game/frontend/.
void registerFrontendTypes();

}  // namespace wh
