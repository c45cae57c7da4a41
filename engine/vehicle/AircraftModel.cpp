#include "engine/vehicle/AircraftModel.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/RigidBodyWorld.h"

namespace wh {

namespace {
constexpr Vec3 kWorldUp(0.0F, 1.0F, 0.0F);
constexpr float kGroundBrake = 8.0F;
constexpr float kRollingDecel = 0.3F;
constexpr float kGroundGrip = 8.0F;
constexpr float kTaxiTurnRate = 0.8F;  // radians per second
constexpr float kRollResponse = 2.5F;
constexpr float kMaxTurnRate = 1.0F;
}  // namespace

float AircraftModel::takeOffSpeed(const VehicleController& vc) { return kTakeOffShare * std::max(vc.topSpeed, 1.0F); }

void AircraftModel::step(const DriveContext& ctx, const DriveInput& in, bool enabled) {
    VehicleController& vc = ctx.controller;
    RigidBody& rb = ctx.body;
    rb.bodyState().friction = 0.0F;
    rb.bodyState().angularFactor = Vec3(1.0F);
    const float dt = ctx.dt;
    const float g = RigidBodyWorld::kGravity;
    const float top = std::max(vc.topSpeed, 1.0F);
    const float vT = takeOffSpeed(vc);
    const float handling = std::max(vc.handling, 0.05F);
    const float accel = std::max(vc.acceleration, 0.0F);

    const int wheels = suspension_.step(ctx);
    grounded_ = wheels > 0;
    const Transform& t = rb.transform();
    const Vec3 fwd = t.forward();
    const Vec3 right = t.right();

    Vec3 v = rb.velocity();
    const float vF = glm::dot(v, fwd);
    forwardSpeed_ = vF;
    const float th = enabled ? std::clamp(in.throttle, -1.0F, 1.0F) : 0.0F;

    // Thrust against a drag that grows with the square of the speed: full
    // throttle settles at the top speed, half throttle lower.
    const float x = vF / top;
    v += fwd * ((accel * std::max(th, 0.0F) - accel * x * std::abs(x)) * dt);
    // Lift carries the weight once the aircraft is at take-off speed.
    const float liftShare = std::min((std::max(vF, 0.0F) / vT) * (std::max(vF, 0.0F) / vT), 1.0F);
    v += kWorldUp * (g * liftShare * dt);
    // The flight path follows the nose, the more so the faster it flies.
    const float follow = 2.5F * std::clamp((vF - 0.5F * vT) / (0.5F * vT), 0.0F, 1.0F);
    const float speed = glm::length(v);
    if (follow > 0.0F && speed > 0.1F) {
        const Vec3 dir = glm::normalize(glm::mix(v / speed, fwd, 1.0F - std::exp(-follow * dt)));
        v = dir * speed;
    }

    const float pitchInput = enabled ? std::clamp(in.pitch, -1.0F, 1.0F) : 0.0F;
    const float steerInput = enabled ? std::clamp(in.steer, -1.0F, 1.0F) : 0.0F;
    const float pitchAngle = std::asin(std::clamp(fwd.y, -1.0F, 1.0F));
    const float maxPitch = glm::radians(kMaxPitchDegrees);
    float pitchRate = pitchInput * 1.0F * handling;
    if ((pitchAngle > maxPitch && pitchRate > 0.0F) || (pitchAngle < -maxPitch && pitchRate < 0.0F)) pitchRate = 0.0F;

    Vec3 w = rb.angularVelocity();
    if (grounded_) {
        const Vec3 n = suspension_.groundNormal();
        Vec3 f = fwd - n * glm::dot(fwd, n);
        f = glm::length(f) > 1e-4F ? glm::normalize(f) : fwd;
        const Vec3 r = glm::cross(n, f);
        const float share = static_cast<float>(wheels) / 4.0F;
        const float gf = glm::dot(v, f);
        float newF = gf;
        if (in.brake || th < 0.0F || !enabled) {
            newF = approach(gf, 0.0F, kGroundBrake * dt);
        } else if (th == 0.0F) {
            newF = approach(gf, 0.0F, kRollingDecel * dt);
        }
        const float gr = glm::dot(v, r);
        v += f * ((newF - gf) * share) + r * (gr * (std::exp(-kGroundGrip * share * dt) - 1.0F));
        // Nose-wheel steering, and the nose comes up only near take-off speed.
        const float taxi =
            steerInput * kTaxiTurnRate * std::clamp(std::abs(gf) / 8.0F, 0.0F, 1.0F) * (gf < 0 ? -1.0F : 1.0F);
        const float wN = glm::dot(w, n);
        w += n * ((taxi - wN) * (1.0F - std::exp(-10.0F * dt)));
        if (gf > 0.75F * vT && pitchRate != 0.0F) w += -right * pitchRate * dt * 10.0F;
        w *= std::exp(-2.0F * dt);
    } else {
        // Bank toward the stick, level out when it is let go; the bank turns.
        const float bank = std::asin(std::clamp(-right.y, -1.0F, 1.0F));
        const float targetBank = steerInput * glm::radians(kMaxBankDegrees);
        const float rollRate = (targetBank - bank) * kRollResponse * handling;
        const float yawRate = std::clamp(g * std::tan(bank) / std::max(speed, 0.5F * vT), -kMaxTurnRate, kMaxTurnRate);
        // Too slow to fly: the nose drops.
        const float stall = std::max(0.0F, 0.6F * vT - vF) / vT * 1.5F;
        w = -fwd * rollRate - right * pitchRate + right * stall + kWorldUp * yawRate;
    }
    rb.setVelocity(v);
    rb.setAngularVelocity(w);
}

}  // namespace wh
