/*
 * Fills the global registry with the vehicle components, each passed as a template argument, which
 * is why their full headers are included.
 */
#include "game/vehicles/VehicleTypes.h"

#include "game/vehicles/PaintPalette.h"
#include "game/vehicles/Qor_ChangingModels.h"
#include "game/vehicles/Qor_ModelUpdation.h"
#include "game/vehicles/Qor_ModelsChoose.h"
#include "game/vehicles/Turntable.h"
#include "platform/registry.h"

namespace wh {

void registerVehicleTypes() {
    Registry& r = Registry::global();
    // Plain records such as Selection_Elements have no entry here; the fields() of the component
    // holding them visits them.
    r.add<Qor_ModelUpdation>();
    r.add<Qor_ModelsChoose>();
    r.add<Qor_ChangingModels>();
    r.add<PaintPalette>();
    r.add<Turntable>();
}

}  // namespace wh
