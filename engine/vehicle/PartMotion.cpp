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

// A body on its springs: about 1.6 swings a second, settling after a
// bounce or two; never more than this far over, whatever the physics does.
constexpr float kSpringStiffness = 100.0F;  // 1/s^2
constexpr float kSpringDamping = 7.0F;      // 1/s
constexpr float kMostLean = 0.12F;          // radians
constexpr float kMostLift = 0.08F;          // metres
constexpr float kGravity = 9.81F;
constexpr float kBumpShare = 0.15F;  // of a sudden climb, the share the springs take up

}  // namespace

void PartMotion::Spring::follow(float target, float dt) {
    rate += (kSpringStiffness * (target - value) - kSpringDamping * rate) * dt;
    value += rate * dt;
}

void PartMotion::firstFrame() {
    rest_ = object().transform().localRotation();
    restPosition_ = object().transform().localPosition();
    restScale_ = object().transform().localScale();
}

void PartMotion::flicker(float dt) {
    // Three waves out of step: never a visible loop, always the same for a
    // given phase so that two flames side by side differ.
    turn_ = std::fmod(turn_ + dt, 1000.0F);
    const float p = glm::radians(phase);
    const float w = 0.5F * std::sin(turn_ * 11.0F + p) + 0.3F * std::sin(turn_ * 17.3F + 2.1F * p) +
                    0.2F * std::sin(turn_ * 5.1F + 0.7F * p);
    const float a = amount / 100.0F;
    object().transform().setLocalScale(restScale_ * Vec3(1.0F - 0.4F * a * w, 1.0F + a * w, 1.0F - 0.4F * a * w));
    const Quat lean = glm::angleAxis(0.6F * a * std::sin(turn_ * 7.7F + 1.3F * p), Vec3(0.0F, 0.0F, 1.0F)) *
                      glm::angleAxis(0.6F * a * std::sin(turn_ * 6.3F + 0.4F * p), Vec3(1.0F, 0.0F, 0.0F));
    object().transform().setLocalRotation(rest_ * lean);
}

void PartMotion::sway(const VehicleController& v, float dt) {
    const auto* body = v.object().findAbove<RigidBody>();
    if (body == nullptr || dt <= 0.0F) return;
    const Transform& frame = body->object().transform();
    const float speed = v.forwardSpeed();
    const float climb = body->velocity().y;
    if (!seen_) {
        seen_ = true;
        lastSpeed_ = speed;
        lastClimb_ = climb;
    }
    // The springs step at most a twentieth of a second at once: a long frame
    // must not throw the body over.
    const float step = std::min(dt, 0.05F);
    const float ahead = std::clamp((speed - lastSpeed_) / dt, -2.0F * kGravity, 2.0F * kGravity);
    const Vec3 spin = glm::inverse(frame.rotation()) * body->angularVelocity();
    const float across = std::clamp(spin.y * speed, -2.0F * kGravity, 2.0F * kGravity);
    const float lean = glm::radians(amount) / kGravity;
    const bool onWheels = v.grounded();
    // Braking dips the nose, pulling away squats it; a turn leans the body
    // out of the bend. In the air the springs just settle.
    pitch_.follow(onWheels ? std::clamp(-ahead * lean, -kMostLean, kMostLean) : 0.0F, step);
    roll_.follow(onWheels ? std::clamp(across * lean, -kMostLean, kMostLean) : 0.0F, step);
    // A sudden climb (a kerb, a landing) leaves the body behind for a moment.
    if (onWheels) lift_.rate -= std::clamp(climb - lastClimb_, -4.0F, 4.0F) * kBumpShare;
    lift_.follow(0.0F, step);
    lift_.value = std::clamp(lift_.value, -kMostLift, kMostLift);
    lastSpeed_ = speed;
    lastClimb_ = climb;

    const Quat tilt = glm::angleAxis(std::clamp(pitch_.value, -kMostLean, kMostLean), Vec3(1.0F, 0.0F, 0.0F)) *
                      glm::angleAxis(std::clamp(roll_.value, -kMostLean, kMostLean), Vec3(0.0F, 0.0F, 1.0F));
    // About a point at the axles' height under the body's origin.
    const Vec3 pivot(0.0F, radius, 0.0F);
    object().transform().setLocalPosition(pivot + tilt * (restPosition_ - pivot) + Vec3(0.0F, lift_.value, 0.0F));
    object().transform().setLocalRotation(tilt * rest_);
}

void PartMotion::update() {
    const float twoPi = 6.2831853F;
    const float dt = object().runtime().time().frameSeconds();
    if (kind == MotionKind::Spin) {
        turn_ = std::fmod(turn_ + glm::radians(amount) * dt, twoPi);
        object().transform().setLocalRotation(rest_ * glm::angleAxis(turn_, Vec3(0.0F, 1.0F, 0.0F)));
        return;
    }
    if (kind == MotionKind::Flicker) {
        flicker(dt);
        return;
    }
    SceneService& scenes = object().runtime().scenes();
    if (controllerGeneration_ != scenes.generation()) {
        controller_ = controllerOf(object());
        controllerGeneration_ = scenes.generation();
    }
    const VehicleController* v = controller_;
    if (v == nullptr) return;  // a showroom model stands still
    if (kind == MotionKind::Body) {
        sway(*v, dt);
        return;
    }
    const float speed = v->forwardSpeed();
    Quat q = rest_;
    switch (kind) {
        case MotionKind::Wheel:
        case MotionKind::SteeredWheel: {
            turn_ = std::fmod(turn_ + speed / std::max(radius, 0.05F) * dt, twoPi);
            if (kind == MotionKind::SteeredWheel) {
                steer_ += (std::clamp(v->input.steer, -1.0F, 1.0F) - steer_) * std::min(1.0F, dt * 10.0F);
                q = q * glm::angleAxis(glm::radians(amount) * steer_, Vec3(0.0F, 1.0F, 0.0F));
            }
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
            const float pace = std::min(std::fabs(speed) / 2.0F, 1.0F);
            const float swing = glm::radians(amount) * pace * std::sin(turn_ + glm::radians(phase));
            q = q * glm::angleAxis(swing, Vec3(1.0F, 0.0F, 0.0F));
            break;
        }
        case MotionKind::Spin:
        case MotionKind::Flicker:
        case MotionKind::Body:
            break;
    }
    object().transform().setLocalRotation(q);
}

}  // namespace wh
