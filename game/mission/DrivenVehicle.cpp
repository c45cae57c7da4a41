/*
 * Finds the vehicle being driven by its enabled controller.
 */
#include "game/mission/DrivenVehicle.h"

namespace wh {

bool isDriven(const VehicleController& controller) { return controller.enabled && controller.activeAndAlive(); }

VehicleController* drivenVehicle(SceneService& scenes) {
    VehicleController* found = nullptr;
    scenes.forEachActive([&](SceneObject& o) {
        auto* c = o.find<VehicleController>();
        if (c != nullptr && c->enabled) found = c;
        // Answers false once one is found; with none enabled the result is null.
        return found == nullptr;
    });
    return found;
}

}  // namespace wh
