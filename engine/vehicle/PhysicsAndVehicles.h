#pragma once
// Wiring for the app and the tests: the component types of the physics and
// vehicle packages, and their two services.

#include "engine/core/Engine.h"

namespace wh {

// Registers Collider, RigidBody, VehicleController, VehicleCamera,
// OnScreenButton, Tween, WaterSource and Autopilot. Safe to call again.
void registerPhysicsAndVehicleTypes();

// Fills services.physics with the physics world and services.vehicles with
// the control settings (and their input layer).
void addPhysicsAndVehicleServices(EngineServices& services);

}  // namespace wh
