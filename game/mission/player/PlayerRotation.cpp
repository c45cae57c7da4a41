/*
 * Turns the object tagged "Player" a little each frame while isRotating is set. StartRotation and
 * StopRotation, bound by name, only set the state that update() reads.
 */
#include "game/mission/player/PlayerRotation.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime.h"

namespace wh {

void PlayerRotation::operations(OperationList<PlayerRotation>& op) {
    op("StartRotation", &PlayerRotation::StartRotation);
    op("StopRotation", &PlayerRotation::StopRotation);
}

void PlayerRotation::StartRotation() {
    isRotating = true;
    // The speed is copied at the start, so a later change to rotationSpeed waits for the next
    // StartRotation.
    currentRotationSpeed = rotationSpeed;
}

void PlayerRotation::StopRotation() {
    isRotating = false;
    currentRotationSpeed = 0.0F;
}

void PlayerRotation::update() {
    SceneObject* found = runtime().scenes().firstTagged("Player");
    Player = found != nullptr ? found->handle() : Handle<SceneObject>();
    if (!isRotating) return;
    SceneObject* target = refs_.need(*this, Player, "Player (no active object tagged \"Player\")");
    if (target == nullptr) return;
    const float dt = runtime().time().frameSeconds();
    const float s = currentRotationSpeed;
    const Quat r = target->transform().rotation();
    // The yaw in the object's own frame.
    const Quat t = r * eulerDegrees(Vec3(0.0F, s * dt, 0.0F));
    // The share of the step applied: at 90 degrees per second and 0.02 seconds, 1.8 clamps to 1
    // and the full 1.8 degrees are turned; at 30, the factor 0.6 turns 0.36 of 0.6 degrees.
    const float factor = std::clamp(dt * std::fabs(s), 0.0F, 1.0F);
    target->transform().setRotation(glm::slerp(r, t, factor));
}

}  // namespace wh
