#pragma once
// The engine's physics world: colliders, rigid bodies and trigger volumes of
// the live scene, simulated by the physics library.
//
// Each step it brings the library in line with the active objects (new,
// moved, changed, deactivated and destroyed colliders and bodies), integrates
// once, writes the bodies' poses and velocities back to their objects, then
// reports trigger enter / stay / leave. Trigger overlaps are computed from the
// real shapes, per collider: two colliders of one body in a trigger are two
// staying colliders. A trigger without a rigid body sees the colliders of
// rigid bodies; a trigger that belongs to a rigid body also sees static
// geometry. Nothing depends on addresses, so the same inputs give the same
// results.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/PhysicsWorld.h"
#include "platform/math.h"
#include "platform/physics.h"

namespace wh {

class SceneTree;

class RigidBodyWorld final : public PhysicsWorld {
public:
    static constexpr float kGravity = 9.81F;

    RigidBodyWorld();
    ~RigidBodyWorld() override;
    // The physics library's version ("3.24"): another one may step otherwise.
    static std::string libraryVersion();
    RigidBodyWorld(const RigidBodyWorld&) = delete;
    RigidBodyWorld& operator=(const RigidBodyWorld&) = delete;

    void step(SceneTree& tree, float dt) override;
    void forget(SceneTree& tree) override;
    void moved(SceneObject& object, std::uint64_t note) override;

    // Physics
    std::optional<RayHit> raycast(Vec3 from, Vec3 to, const RigidBody* ignore = nullptr) const override;
    bool touchesSolid(Vec3 centre, float radius, const RigidBody* ignore = nullptr) override;
    void teleport(RigidBody& body) override;
    std::optional<std::pair<Vec3, Vec3>> localBounds(const RigidBody& body) const override;

    long stepCount() const;
    std::size_t bodyCount() const;
    std::size_t colliderCount() const;
    std::size_t overlapCount() const;  // trigger-collider pairs held right now

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace wh
