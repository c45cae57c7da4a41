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
constexpr float kCeilingPush = 4.0F;  // metres per second squared down at the ceiling
constexpr float kCrashKeep = 0.1F;    // of the speed a crash leaves
constexpr float kLeastKnock = 2.0F;   // the airframe brushing the runway as it rolls is no knock
}  // namespace

float AircraftModel::takeOffSpeed(const VehicleController& vc) { return kTakeOffShare * std::max(vc.topSpeed, 1.0F); }

void AircraftModel::step(const DriveContext& ctx, const DriveInput& in, bool enabled) {
    RigidBody& rb = ctx.body;
    rb.bodyState().friction = 0.0F;
    rb.bodyState().angularFactor = Vec3(1.0F);
    const bool wasGrounded = grounded_;
    const int wheels = suspension_.step(ctx);
    grounded_ = wheels > 0;
    senseContacts(ctx, wasGrounded);

    const Vec3 fwd = rb.transform().forward();
    const float vF = glm::dot(rb.velocity(), fwd);
    forwardSpeed_ = vF;
    const float th = enabled ? std::clamp(in.throttle, -1.0F, 1.0F) : 0.0F;
    const float top = std::max(ctx.controller.topSpeed, 1.0F);
    engineSpeed_ = std::clamp(0.15F + 0.7F * std::fabs(vF) / top + 0.15F * std::fabs(th), 0.15F, 1.0F);

    Vec3 v = thrustAndLift(ctx, th, rb.velocity());
    const float pitch = pitchRate(ctx, in, enabled);
    const Vec3 w = grounded_ ? roll(ctx, in, enabled, v, pitch, wheels) : fly(ctx, in, enabled, v, vF, pitch);
    rb.setVelocity(v);
    rb.setAngularVelocity(w);
    contact_.expect(rb, ctx.dt);
}

void AircraftModel::senseContacts(const DriveContext& ctx, bool wasGrounded) {
    const RigidBody& rb = ctx.body;
    const std::optional<ContactResponse::Knock> knock = contact_.sense(rb, ctx.dt, false);
    // Wheels meeting the ground: a sink too fast or a nose too low is a crash.
    if (grounded_ && !wasGrounded) {
        const float sink = -rb.velocity().y;
        const float nose = std::asin(std::clamp(rb.transform().forward().y, -1.0F, 1.0F));
        if (sink > kCrashSink || nose < -glm::radians(kCrashPitchDegrees)) {
            crash(ctx, {Vec3(0.0F, 1.0F, 0.0F), std::max(sink, kCrashKnock), rb.velocity()});
            return;
        }
    }
    if (!knock) return;
    if (knock->into > kCrashKnock) {
        crash(ctx, *knock);
    } else if (knock->into > kLeastKnock && contact_.report(knock->into)) {
        noteHit(describeHit(rb, *knock));
    }
}

void AircraftModel::crash(const DriveContext& ctx, const ContactResponse::Knock& knock) {
    RigidBody& rb = ctx.body;
    contact_.report(knock.into);
    noteHit(describeHit(rb, knock));
    ++crashes_;
    rb.setVelocity(rb.velocity() * kCrashKeep);
    rb.setAngularVelocity(Vec3(0.0F));
}

Vec3 AircraftModel::thrustAndLift(const DriveContext& ctx, float th, Vec3 v) const {
    const VehicleController& vc = ctx.controller;
    const float dt = ctx.dt;
    const float top = std::max(vc.topSpeed, 1.0F);
    const float vT = takeOffSpeed(vc);
    const float accel = std::max(vc.acceleration, 0.0F);
    const Vec3 fwd = ctx.body.transform().forward();
    const float vF = glm::dot(v, fwd);
    // Thrust against a drag that grows with the square of the speed: full
    // throttle settles at the top speed, half throttle lower.
    const float x = vF / top;
    v += fwd * ((accel * std::max(th, 0.0F) - accel * x * std::abs(x)) * dt);
    // Lift carries the weight once the aircraft is at take-off speed.
    const float liftShare = std::min((std::max(vF, 0.0F) / vT) * (std::max(vF, 0.0F) / vT), 1.0F);
    v += kWorldUp * (RigidBodyWorld::kGravity * liftShare * dt);
    // Above the ceiling's start a gentle push down, harder the higher it goes.
    const float over = (ctx.body.transform().position().y - kCeilingPushFrom) / (kCeiling - kCeilingPushFrom);
    if (over > 0.0F && v.y > -2.0F) v.y -= kCeilingPush * std::min(over, 2.0F) * dt;
    // The flight path follows the nose, the more so the faster it flies.
    const float follow = 2.5F * std::clamp((vF - 0.5F * vT) / (0.5F * vT), 0.0F, 1.0F);
    const float speed = glm::length(v);
    if (follow > 0.0F && speed > 0.1F) {
        const Vec3 dir = glm::normalize(glm::mix(v / speed, fwd, 1.0F - std::exp(-follow * dt)));
        v = dir * speed;
    }
    return v;
}

float AircraftModel::pitchRate(const DriveContext& ctx, const DriveInput& in, bool enabled) {
    const Transform& t = ctx.body.transform();
    const float handling = std::max(ctx.controller.handling, 0.05F);
    const float input = enabled ? std::clamp(in.pitch, -1.0F, 1.0F) : 0.0F;
    const float angle = std::asin(std::clamp(t.forward().y, -1.0F, 1.0F));
    const float maxPitch = glm::radians(kMaxPitchDegrees);
    float rate = input * handling;
    // Stick let go in the air: the nose comes back to level by itself.
    if (input == 0.0F && !grounded_) rate = -angle * kLevelRate;
    // At the ceiling the nose is held at or below level.
    const float over = (t.position().y - kCeilingPushFrom) / (kCeiling - kCeilingPushFrom);
    atCeiling_ = over > 0.0F && !grounded_;
    if (atCeiling_) rate = std::min(rate, -std::max(angle, 0.0F) * 2.0F - 0.1F * std::min(over, 2.0F));
    if ((angle > maxPitch && rate > 0.0F) || (angle < -maxPitch && rate < 0.0F)) rate = 0.0F;
    return rate;
}

Vec3 AircraftModel::roll(const DriveContext& ctx, const DriveInput& in, bool enabled, Vec3& v, float pitch,
                         int wheels) const {
    const float dt = ctx.dt;
    const Transform& t = ctx.body.transform();
    const Vec3 fwd = t.forward();
    const float vT = takeOffSpeed(ctx.controller);
    const float th = enabled ? in.throttle : 0.0F;
    const float steerInput = enabled ? std::clamp(in.steer, -1.0F, 1.0F) : 0.0F;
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
    Vec3 w = ctx.body.angularVelocity();
    const float wN = glm::dot(w, n);
    w += n * ((taxi - wN) * (1.0F - std::exp(-10.0F * dt)));
    if (gf > 0.75F * vT && pitch != 0.0F) w += -t.right() * pitch * dt * 10.0F;
    return w * std::exp(-2.0F * dt);
}

Vec3 AircraftModel::fly(const DriveContext& ctx, const DriveInput& in, bool enabled, Vec3 v, float vF,
                        float pitch) const {
    const Transform& t = ctx.body.transform();
    const Vec3 fwd = t.forward();
    const Vec3 right = t.right();
    const float vT = takeOffSpeed(ctx.controller);
    const float handling = std::max(ctx.controller.handling, 0.05F);
    const float steerInput = enabled ? std::clamp(in.steer, -1.0F, 1.0F) : 0.0F;
    const float speed = glm::length(v);
    // Bank toward the stick, level out when it is let go; the bank turns.
    const float bank = std::asin(std::clamp(-right.y, -1.0F, 1.0F));
    const float targetBank = steerInput * glm::radians(kMaxBankDegrees);
    const float rollRate = (targetBank - bank) * kRollResponse * handling;
    const float yawRate =
        std::clamp(RigidBodyWorld::kGravity * std::tan(bank) / std::max(speed, 0.5F * vT), -kMaxTurnRate, kMaxTurnRate);
    // Too slow to fly: the nose drops.
    const float stall = std::max(0.0F, 0.6F * vT - vF) / vT * 1.5F;
    return -fwd * rollRate - right * pitch + right * stall + kWorldUp * yawRate;
}

}  // namespace wh
