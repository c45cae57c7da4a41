#pragma once

namespace wh {

// Registers the component types of game/monetisation/.
void registerMonetisationTypes();

}  // namespace wh
