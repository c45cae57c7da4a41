#pragma once
// The vehicle or character the player is driving: the first enabled vehicle
// controller of an active object, in hierarchy order.

#include "platform/scenes.h"
#include "platform/vehicle.h"

namespace wh {

VehicleController* findActiveVehicle(SceneService& scenes);

// True when controller still counts as the active vehicle's.
inline bool drivesNow(const VehicleController& controller) {
    return controller.enabled && controller.activeNow() && controller.activeAndAlive();
}

}  // namespace wh
