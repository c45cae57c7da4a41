#include "game/vehicles/VehicleTypes.h"

#include "platform/registry.h"

namespace wh {

void registerVehicleTypes() {}

}  // namespace wh
