/*
 * Poses one part of a model each frame: a steady spin, or a motion driven by the speed and input
 * of the controller that carries it. The first frame stores the rest rotation, and each update
 * builds the pose anew from it and an accumulated angle, so rounding does not pile up in the
 * transform.
 */
#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/drawing.h"
#include "platform/physics.h"
#include "platform/runtime.h"
#include "platform/scenes.h"
#include "platform/time.h"
#include "platform/vehicle.h"

namespace wh {
namespace {

// The controller of the vehicle or character that carries object: the one
// below its body, since the look hangs beside the seat rather than under it.
const VehicleController* controllerOf(const SceneObject& object) {
    const auto* body = object.findAbove<RigidBody>();
    if (body == nullptr) return nullptr;
    const auto found = body->object().findAllBelow<VehicleController>(false);
    return found.empty() ? nullptr : found.front();
}

constexpr float kIdleSpin = 8.0F;   // propeller turns a second at idle
constexpr float kFullSpin = 40.0F;  // and at full throttle
constexpr float kStride = 1.4F;     // metres a full walking cycle covers

}  // namespace

void PartMotion::firstFrame() { rest_ = object().transform().localRotation(); }

void PartMotion::update() {
    const float twoPi = 6.2831853F;
    if (kind == MotionKind::Spin) {
        // amount is degrees a second here. Wrapping at a full turn keeps the angle small, so float
        // precision holds in long runs.
        turn_ = std::fmod(turn_ + glm::radians(amount) * object().runtime().time().frameSeconds(), twoPi);
        object().transform().setLocalRotation(rest_ * glm::angleAxis(turn_, Vec3(0.0F, 1.0F, 0.0F)));
        return;
    }
    SceneService& scenes = object().runtime().scenes();
    // The tree search runs only when the scene generation changes; a search that found nothing is
    // remembered too.
    if (controllerGeneration_ != scenes.generation()) {
        controller_ = controllerOf(object());
        controllerGeneration_ = scenes.generation();
    }
    const VehicleController* v = controller_;
    if (v == nullptr) return;  // a showroom model stands still
    const float dt = object().runtime().time().frameSeconds();
    const float speed = v->forwardSpeed();
    Quat q = rest_;
    switch (kind) {
        case MotionKind::Wheel:
        case MotionKind::SteeredWheel: {
            // Rolling angle is distance over radius: 10 m/s on a 0.5 m wheel for 0.02 s adds 0.4
            // rad. The 0.05 floor rules out division by zero.
            turn_ = std::fmod(turn_ + speed / std::max(radius, 0.05F) * dt, twoPi);
            if (kind == MotionKind::SteeredWheel) {
                // Closes a tenfold-dt share of the gap, 20% at 0.02 s; the cap stops overshoot on
                // frames longer than 0.1 s.
                steer_ += (std::clamp(v->input.steer, -1.0F, 1.0F) - steer_) * std::min(1.0F, dt * 10.0F);
                q = q * glm::angleAxis(glm::radians(amount) * steer_, Vec3(0.0F, 1.0F, 0.0F));
            }
            // Applied after the steering, so the wheel rolls about its steered axle.
            q = q * glm::angleAxis(turn_, Vec3(1.0F, 0.0F, 0.0F));
            break;
        }
        case MotionKind::Propeller: {
            const float rate = kIdleSpin + (kFullSpin - kIdleSpin) * std::clamp(v->input.throttle, 0.0F, 1.0F);
            turn_ = std::fmod(turn_ + rate * twoPi * dt, twoPi);
            q = q * glm::angleAxis(turn_, Vec3(0.0F, 0.0F, 1.0F));
            break;
        }
        case MotionKind::Limb: {
            turn_ = std::fmod(turn_ + std::fabs(speed) / kStride * twoPi * dt, twoPi);
            // Full swing from 2 m/s, half at 1 m/s; at a standstill the limb returns to rest.
            const float pace = std::min(std::fabs(speed) / 2.0F, 1.0F);
            const float swing = glm::radians(amount) * pace * std::sin(turn_ + glm::radians(phase));
            q = q * glm::angleAxis(swing, Vec3(1.0F, 0.0F, 0.0F));
            break;
        }
        case MotionKind::Spin:
            break;
    }
    object().transform().setLocalRotation(q);
}

}  // namespace wh
