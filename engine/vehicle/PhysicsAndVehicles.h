#pragma once
// Wiring for the app and the tests: the component types of the physics and
// vehicle packages, and the physics world.

#include <memory>

#include "engine/core/PhysicsWorld.h"

namespace wh {

// Registers Collider, RigidBody, VehicleController, VehicleCamera,
// OnScreenButton, Tween, WaterSource and Autopilot. Safe to call again.
void registerPhysicsAndVehicleTypes();

// The physics world, for the engine's services.
std::unique_ptr<PhysicsWorld> makePhysicsWorld();

}  // namespace wh
