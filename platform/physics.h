#pragma once
// Physics: colliders (box, sphere, capsule), rigid bodies and trigger volumes.
// A trigger reports enter (the first physics step a collider overlaps it),
// stay (every later step, once per staying collider) and leave to the
// components of its own object, with the other collider. Triggers see
// non-trigger colliders only: those of rigid bodies always, static geometry
// only when the trigger itself belongs to a rigid body.

#include <memory>
#include <optional>
#include <span>
#include <utility>

#include "platform/math.h"
#include "platform/objects.h"

namespace wh {

enum class ShapeKind { Box, Sphere, Capsule };
inline std::span<const char* const> enumNames(ShapeKind) {
    static constexpr const char* kNames[] = {"Box", "Sphere", "Capsule"};
    return kNames;
}

class Collider final : public Component {
public:
    static constexpr const char* kTypeName = "Collider";

    ShapeKind shape() const { return shape_; }
    Vec3 center() const { return center_; }
    Vec3 size() const { return size_; }       // box: full extents along x, y, z
    float radius() const { return radius_; }  // sphere and capsule
    float height() const { return height_; }  // capsule, end to end along y
    bool isTrigger() const { return isTrigger_; }
    // Each change is reported, so the physics world need not look at
    // colliders that did not change.
    void setShape(ShapeKind s) { edit(shape_, s); }
    void setCenter(Vec3 c) { edit(center_, c); }
    void setSize(Vec3 s) { edit(size_, s); }
    void setRadius(float r) { edit(radius_, r); }
    void setHeight(float h) { edit(height_, h); }
    void setTrigger(bool trigger) { edit(isTrigger_, trigger); }
    // After a write through fields() from outside (a scenario's field write).
    void edited() { object().reportMove(); }

    template <class V>
    void fields(V& v) {
        v("shape", shape_);
        v("center", center_);
        v("size", size_);
        v("radius", radius_);
        v("height", height_);
        v("isTrigger", isTrigger_);
    }

private:
    template <class T>
    void edit(T& field, T value) {
        field = value;
        edited();
    }

    ShapeKind shape_ = ShapeKind::Box;
    Vec3 center_{0.0F};
    Vec3 size_{1.0F};
    float radius_ = 0.5F;
    float height_ = 2.0F;
    bool isTrigger_ = false;
};

// A dynamic body. A collider on the same object or on children without a
// body of their own is part of it. Without a RigidBody a collider is static
// world geometry.
class RigidBody final : public Component {
public:
    static constexpr const char* kTypeName = "RigidBody";
    float mass = 1.0F;
    float linearDrag = 0.0F;
    float angularDrag = 0.05F;
    bool kinematic = false;
    bool useGravity = true;

    Vec3 velocity() const { return state_.velocity; }
    void setVelocity(Vec3 v) { state_.velocity = v; }
    Vec3 angularVelocity() const { return state_.angularVelocity; }
    void setAngularVelocity(Vec3 w) { state_.angularVelocity = w; }
    void setLinearDrag(float drag) { linearDrag = drag; }
    // Applied at the next physics step.
    void addForce(Vec3 force) { state_.force += force; }
    void addTorque(Vec3 torque) { state_.torque += torque; }

    template <class V>
    void fields(V& v) {
        v("mass", mass);
        v("linearDrag", linearDrag);
        v("angularDrag", angularDrag);
        v("kinematic", kinematic);
        v("useGravity", useGravity);
    }

    // What the physics world keeps in step with its own body, and the few
    // settings the vehicle package gives a body. Engine side only.
    struct BodyState {
        Vec3 velocity{0.0F};
        Vec3 angularVelocity{0.0F};
        Vec3 force{0.0F};
        Vec3 torque{0.0F};
        Vec3 angularFactor{1.0F};  // 0 on an axis: the body never turns about it
        float friction = 0.5F;
        bool ignoreBodies = false;  // meets static geometry and triggers only (water drops)
    };
    BodyState& bodyState() { return state_; }
    const BodyState& bodyState() const { return state_; }

private:
    BodyState state_;
};

// Where a segment first meets a solid collider.
struct RayHit {
    Vec3 point{0.0F};
    Vec3 normal{0.0F, 1.0F, 0.0F};
    float distance = 0.0F;
    Collider* collider = nullptr;  // valid until the end of the frame
};

// The physics world as components ask it, as of the last physics step.
class Physics {
public:
    virtual ~Physics() = default;
    // The first solid collider on the segment. Triggers and water drops are
    // not hit; ignore's own colliders neither.
    virtual std::optional<RayHit> raycast(Vec3 from, Vec3 to, const RigidBody* ignore = nullptr) const = 0;
    // Whether a ball there touches a solid collider, on the same terms.
    virtual bool touchesSolid(Vec3 centre, float radius, const RigidBody* ignore = nullptr) = 0;
    // Puts body's simulated twin where its object stands now, with the body's
    // current velocities, without waiting for the next step.
    virtual void teleport(RigidBody& body) = 0;
    // The box around a body's solid colliders in its object's frame, once the
    // world has seen the body.
    virtual std::optional<std::pair<Vec3, Vec3>> localBounds(const RigidBody& body) const = 0;
};

}  // namespace wh
