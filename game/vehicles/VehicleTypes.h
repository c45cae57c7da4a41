#pragma once

namespace wh {

// Registers the component types of game/vehicles/.
void registerVehicleTypes();

}  // namespace wh
