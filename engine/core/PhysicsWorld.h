#pragma once
// The seam between the frame loop and the physics engine; components see
// only its Physics side.

#include <cstdint>

#include "platform/physics.h"

namespace wh {

class SceneTree;

enum class TriggerPhase { Enter, Stay, Leave };

class PhysicsWorld : public Physics {
public:
    // One fixed step of dt seconds of game time: brings the world in line with
    // the active scene objects (new, moved, deactivated and destroyed
    // colliders and bodies), integrates, writes the bodies' poses and
    // velocities back, then reports trigger enter / stay / leave through
    // SceneTree::dispatchTrigger.
    virtual void step(SceneTree& tree, float dt) = 0;
    // Called before a scene is replaced and before destroyed objects are freed,
    // so that no pointer into them is kept.
    virtual void forget(SceneTree& tree) = 0;
    // An object that carries the world's note (SceneObject::setMoveNote) moved
    // or had a collider changed.
    virtual void moved(SceneObject& object, std::uint64_t note) = 0;
};

}  // namespace wh
