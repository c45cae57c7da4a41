#pragma once
// The vehicle (or on-foot character) the player is driving right now: the
// first enabled controller on an object active in the hierarchy.

#include "platform/scenes.h"
#include "platform/vehicle.h"

namespace wh {

VehicleController* drivenVehicle(SceneService& scenes);
// True while controller is enabled and its object is active in the hierarchy.
bool isDriven(const VehicleController& controller);

}  // namespace wh
