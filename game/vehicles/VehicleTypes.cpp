#include "game/vehicles/VehicleTypes.h"

#include "game/vehicles/Qor_ModelUpdation.h"
#include "platform/registry.h"

namespace wh {

void registerVehicleTypes() {
    Registry& r = Registry::global();
    r.add<Qor_ModelUpdation>();
}

}  // namespace wh
