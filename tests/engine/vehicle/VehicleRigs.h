/*
 * Builds the ground and ready-to-drive vehicles that the vehicle tests share. A vehicle is a root
 * object with a body and a controller, plus child parts that carry the colliders, and the caller
 * gets references to the three pieces it will steer and measure. The engine fixture owns
 * everything, so the references last no longer than it does. Masses, speeds and sizes are fixed
 * per kind, and tests rely on them in their limits.
 */
#pragma once
// Small vehicles and maps built in code for the vehicle tests.

#include <string>

#include "engine/physics/PhysicsEngine.h"
#include "platform/vehicle.h"

namespace wh::test {

// The slab is 1 thick and centred at -0.5, so its top face lies exactly at y = 0.
inline SceneObject& ground(PhysicsEngine& fx, float size = 400.0F) {
    return fx.wall("Ground", Vec3(0.0F, -0.5F, 0.0F), Vec3(size, 1.0F, size));
}

struct Rig {
    SceneObject& root;
    RigidBody& body;
    VehicleController& controller;
};

// The vehicle's collider sits on a child, as the game's templates have it.
inline Rig vehicle(PhysicsEngine& fx, const std::string& name, VehicleKind kind, Vec3 at,
                   Quat rotation = identityRotation()) {
    SceneObject& root = fx.object(name, at);
    root.transform().setRotation(rotation);
    root.setTag("Player");
    auto& rb = root.addComponent<RigidBody>();
    auto& vc = root.addComponent<VehicleController>();
    vc.kind = kind;
    // The part stays at the root's origin and the collider is shifted by its centre instead. A car
    // body 1.2 high centred at 0.6 spans 0 to 1.2, so the root's origin is at the underside.
    auto addBox = [&](const char* part, Vec3 centre, Vec3 size) {
        SceneObject& o = fx.object(name + part, Vec3(0.0F), &root);
        o.transform().setLocalPosition(Vec3(0.0F));
        o.setTag("Player");
        auto& c = o.addComponent<Collider>();
        c.setCenter(centre);
        c.setSize(size);
        return &c;
    };
    switch (kind) {
        case VehicleKind::Car:
            rb.mass = 1200.0F;
            vc.topSpeed = 30.0F;
            vc.acceleration = 8.0F;
            addBox("Body", Vec3(0.0F, 0.6F, 0.0F), Vec3(1.8F, 1.2F, 4.2F));
            break;
        case VehicleKind::Truck:
            rb.mass = 6000.0F;
            vc.topSpeed = 22.0F;
            vc.acceleration = 5.0F;
            addBox("Body", Vec3(0.0F, 1.2F, 0.0F), Vec3(2.5F, 2.4F, 7.0F));
            break;
        case VehicleKind::Aircraft:
            rb.mass = 1500.0F;
            vc.topSpeed = 60.0F;
            vc.acceleration = 10.0F;
            addBox("Fuselage", Vec3(0.0F, 0.8F, 0.0F), Vec3(1.4F, 1.4F, 8.0F));
            addBox("Wings", Vec3(0.0F, 0.9F, 0.5F), Vec3(10.0F, 0.3F, 2.0F));
            break;
        case VehicleKind::OnFoot: {
            rb.mass = 70.0F;
            vc.topSpeed = 6.0F;
            vc.acceleration = 10.0F;
            SceneObject& o = fx.object(name + "Capsule", Vec3(0.0F), &root);
            o.transform().setLocalPosition(Vec3(0.0F));
            o.setTag("Player");
            auto& c = o.addComponent<Collider>();
            c.setShape(ShapeKind::Capsule);
            c.setRadius(0.35F);
            c.setHeight(1.8F);
            // Half the height of 1.8, so the feet are at the root.
            c.setCenter(Vec3(0.0F, 0.9F, 0.0F));
            break;
        }
    }
    return {root, rb, vc};
}

// Heading about the vertical, in degrees: 0 along +z, positive toward +x.
inline float headingDegrees(const SceneObject& o) {
    const Vec3 f = o.transform().forward();
    // With x first, facing +x gives atan2(1, 0), which is 90. The result wraps at 180.
    return glm::degrees(std::atan2(f.x, f.z));
}

}  // namespace wh::test
