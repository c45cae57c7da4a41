/*
 * Scans the live vehicle controllers and returns the first that passes drivesNow, or null when
 * none does.
 */
#include "engine/vehicle/ActiveVehicle.h"

#include "platform/registry.h"

namespace wh {

VehicleController* findActiveVehicle(SceneService& scenes) {
    for (Component* c : scenes.liveOfType<VehicleController>()) {
        auto* vc = static_cast<VehicleController*>(c);
        if (drivesNow(*vc)) return vc;
    }
    return nullptr;
}

}  // namespace wh
