#include "engine/vehicle/ActiveVehicle.h"

namespace wh {

VehicleController* findActiveVehicle(SceneService& scenes) {
    VehicleController* found = nullptr;
    scenes.forEachActive([&](SceneObject& o) {
        for (std::size_t i = 0; i < o.componentCount(); ++i) {
            auto* vc = dynamic_cast<VehicleController*>(&o.component(i));
            if (vc != nullptr && drivesNow(*vc)) {
                found = vc;
                return false;
            }
        }
        return true;
    });
    return found;
}

}  // namespace wh
