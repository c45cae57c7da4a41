#pragma once
// Physics: colliders (box, sphere, capsule), rigid bodies and trigger volumes.
// A trigger reports enter, stay (once per physics step for every staying
// collider) and leave to the components of its own object, with the other
// collider. Triggers see non-trigger colliders only.

#include <memory>
#include <span>

#include "platform/math.h"
#include "platform/objects.h"

namespace wh {

enum class ShapeKind { Box, Sphere, Capsule };
inline std::span<const char* const> enumNames(ShapeKind) {
    static constexpr const char* kNames[] = {"Box", "Sphere", "Capsule"};
    return kNames;
}

class Collider : public Component {
public:
    static constexpr const char* kTypeName = "Collider";
    ShapeKind shape = ShapeKind::Box;
    Vec3 center{0.0F};
    Vec3 size{1.0F};       // box: full extents along x, y, z
    float radius = 0.5F;   // sphere and capsule
    float height = 2.0F;   // capsule, end to end along y
    bool isTrigger = false;

    template <class V>
    void fields(V& v) {
        v("shape", shape);
        v("center", center);
        v("size", size);
        v("radius", radius);
        v("height", height);
        v("isTrigger", isTrigger);
    }
};

// A dynamic body. A collider on the same object or on children without a
// body of their own is part of it. Without a Rigidbody a collider is static
// world geometry.
class Rigidbody : public Component {
public:
    static constexpr const char* kTypeName = "Rigidbody";
    float mass = 1.0F;
    float linearDrag = 0.0F;
    float angularDrag = 0.05F;
    bool kinematic = false;
    bool useGravity = true;

    Vec3 velocity() const { return velocity_; }
    void setVelocity(Vec3 v) { velocity_ = v; }
    Vec3 angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(Vec3 w) { angularVelocity_ = w; }
    void setLinearDrag(float drag) { linearDrag = drag; }
    // Applied at the next physics step.
    void addForce(Vec3 force) { force_ += force; }
    void addTorque(Vec3 torque) { torque_ += torque; }

    template <class V>
    void fields(V& v) {
        v("mass", mass);
        v("linearDrag", linearDrag);
        v("angularDrag", angularDrag);
        v("kinematic", kinematic);
        v("useGravity", useGravity);
    }

    // The physics world keeps these in step with its own body.
    Vec3 velocity_{0.0F};
    Vec3 angularVelocity_{0.0F};
    Vec3 force_{0.0F};
    Vec3 torque_{0.0F};
};

}  // namespace wh
