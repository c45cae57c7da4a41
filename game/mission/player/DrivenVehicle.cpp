/*
 * Finds the driven vehicle by walking the live controllers in the order the scene service gives
 * them; null when none is enabled.
 */
#include "game/mission/player/DrivenVehicle.h"

namespace wh {

bool isDriven(const VehicleController& controller) { return controller.enabled && controller.activeAndAlive(); }

VehicleController* drivenVehicle(SceneService& scenes) {
    for (Component* c : scenes.liveOfType<VehicleController>()) {
        auto* vc = static_cast<VehicleController*>(c);
        if (vc->enabled) return vc;
    }
    return nullptr;
}

}  // namespace wh
