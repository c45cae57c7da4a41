#pragma once

namespace wh {

// Registers the component types of game/startup/.
void registerStartupTypes();

}  // namespace wh
