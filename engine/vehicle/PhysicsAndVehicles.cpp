/*
 * Enters the physics and vehicle component types in the global registry, and builds the physics
 * world behind its interface, so callers need not know the concrete class.
 */
#include "engine/vehicle/PhysicsAndVehicles.h"

#include "engine/physics/RigidBodyWorld.h"
#include "engine/vehicle/Autopilot.h"
#include "engine/vehicle/ContactEffects.h"
#include "engine/vehicle/WaterSource.h"
#include "platform/physics.h"
#include "platform/registry.h"
#include "platform/tween.h"
#include "platform/vehicle.h"

namespace wh {

void registerPhysicsAndVehicleTypes() {
    Registry& r = Registry::global();
    r.add<Collider>();
    r.add<RigidBody>();
    r.add<VehicleController>();
    r.add<VehicleCamera>();
    r.add<OnScreenButton>();
    r.add<Tween>();
    r.add<WaterSource>();
    r.add<Autopilot>();
    r.add<ContactEffects>();
}

// Each call makes a separate world, which the caller owns.
std::unique_ptr<PhysicsWorld> makePhysicsWorld() { return std::make_unique<RigidBodyWorld>(); }

}  // namespace wh
