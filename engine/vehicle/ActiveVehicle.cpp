#include "engine/vehicle/ActiveVehicle.h"

#include "platform/registry.h"

namespace wh {

VehicleController* findActiveVehicle(SceneService& scenes) {
    VehicleController* found = nullptr;
    const TypeInfo* controllerType = &Registry::global().add<VehicleController>();
    scenes.forEachActive([&](SceneObject& o) {
        for (std::size_t i = 0; i < o.componentCount(); ++i) {
            Component& c = o.component(i);
            if (&c.type() != controllerType) continue;
            auto* vc = static_cast<VehicleController*>(&c);
            if (drivesNow(*vc)) {
                found = vc;
                return false;
            }
        }
        return true;
    });
    return found;
}

}  // namespace wh
