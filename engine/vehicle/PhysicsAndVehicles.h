#pragma once
// Wiring for the app and the tests: the component types of the physics and
// vehicle packages, and the physics world.

#include "engine/core/Engine.h"

namespace wh {

// Registers Collider, RigidBody, VehicleController, VehicleCamera,
// OnScreenButton, Tween, WaterSource and Autopilot. Safe to call again.
void registerPhysicsAndVehicleTypes();

// Fills services.physics with the physics world.
void addPhysicsAndVehicleServices(EngineServices& services);

}  // namespace wh
