#include "engine/vehicle/CarModel.h"

#include <algorithm>
#include <cmath>

namespace wh {

namespace {
constexpr Vec3 kWorldUp(0.0F, 1.0F, 0.0F);
// Keys are all or nothing: a held key winds the wheel to full lock in 0.3 s,
// and a released one lets it back a little faster, so a tap makes a small
// correction. Wheel, stick and autopilot are proportional and followed closely.
constexpr float kKeySteerIn = 1.0F / 0.3F;
constexpr float kKeySteerOut = 1.0F / 0.2F;
constexpr float kAnalogSteerRate = 8.0F;
constexpr float kCoastDecel = 1.0F;
constexpr float kCoastDrag = 0.03F;  // per metre per second
constexpr float kStoppedSpeed = 0.3F;
constexpr float kHoldSpeed = 1.5F;  // below this, no throttle means the brakes go on
constexpr float kSelfRightAfter = 2.0F;

float sign(float x) { return x < 0.0F ? -1.0F : 1.0F; }
}  // namespace

CarTuning CarModel::tuning(VehicleKind kind) {
    // At 60 km/h full lock turns a car of handling 1 by about 29 degrees a
    // second and a truck by about 27, as quickly as a real one would.
    if (kind == VehicleKind::Truck) return {9.0F, 8.0F, 7.0F, 1.2F, 0.3F, 0.25F};
    return {6.0F, 8.5F, 10.0F, 1.5F, 0.35F, 0.2F};
}

CarModel::CarModel(VehicleKind kind)
    : kind_(kind), tuning_(tuning(kind)), suspension_(tuning_.rideHeight), gearbox_(kind) {}

void CarModel::reset() {
    steer_ = 0.0F;
    steerByKeys_ = false;
    upsideDownFor_ = 0.0F;
    gearbox_.reset();
    contact_.forget();
}

void CarModel::step(const DriveContext& ctx, const DriveInput& in, bool enabled) {
    RigidBody& rb = ctx.body;
    RigidBody::BodyState& state = rb.bodyState();
    state.friction = 0.0F;  // the wheels carry it, not the colliders
    state.angularFactor = Vec3(1.0F);
    senseContacts(ctx);

    const int wheels = suspension_.step(ctx);
    grounded_ = wheels > 0;
    const Transform& t = rb.transform();
    const Vec3 n = grounded_ ? suspension_.groundNormal() : kWorldUp;
    Vec3 f = t.forward() - n * glm::dot(t.forward(), n);
    f = glm::length(f) > 1e-4F ? glm::normalize(f) : t.forward();
    const Frame fr{n, f, glm::cross(n, f)};
    forwardSpeed_ = glm::dot(rb.velocity(), f);

    steerToward(in, ctx.dt);
    const float top = std::max(ctx.controller.topSpeed, 0.1F);
    gearbox_.step(forwardSpeed_ / top, enabled ? in.throttle : 0.0F, ctx.dt);
    if (grounded_) driveWheels(ctx, in, enabled, fr, wheels);
    keepUpright(ctx);
    contact_.expect(rb, ctx.dt);
}

void CarModel::senseContacts(const DriveContext& ctx) {
    const std::optional<ContactResponse::Knock> knock = contact_.sense(ctx.body, ctx.dt, true);
    if (knock) {
        contact_.glance(ctx.body, *knock);
        if (contact_.report(knock->into)) noteHit(describeHit(ctx.body, *knock));
    }
}

void CarModel::steerToward(const DriveInput& in, float dt) {
    const float target = std::clamp(in.steer, -1.0F, 1.0F);
    if (target != 0.0F) steerByKeys_ = in.steerByKeys;
    float rate = kAnalogSteerRate;
    if (steerByKeys_)
        rate = target * steer_ >= 0.0F && std::abs(target) > std::abs(steer_) ? kKeySteerIn : kKeySteerOut;
    steer_ = approach(steer_, target, rate * dt);
}

float CarModel::forwardAfter(const DriveContext& ctx, const DriveInput& in, bool holding, float vF) const {
    const VehicleController& vc = ctx.controller;
    const float dt = ctx.dt;
    const float top = std::max(vc.topSpeed, 0.1F);
    const float accel = std::max(vc.acceleration, 0.0F);
    const float brakeDecel = std::max(12.0F, 2.0F * accel);
    const float th = std::clamp(in.throttle, -1.0F, 1.0F);
    float newF = vF;
    if (in.brake || holding) {
        newF = approach(vF, 0.0F, brakeDecel * dt);
    } else if (th > 0.0F) {
        if (vF < -kStoppedSpeed) {
            newF = approach(vF, 0.0F, brakeDecel * dt);
        } else {
            const float x = std::max(vF, 0.0F) / top;
            newF = vF + accel * th * gearbox_.pull() * std::max(0.0F, 1.0F - x * x) * dt;
        }
    } else if (th < 0.0F) {
        if (vF > kStoppedSpeed) {
            newF = approach(vF, 0.0F, brakeDecel * dt);
        } else {
            const float x = std::min(vF, 0.0F) / (top * tuning_.reverseShare);
            newF = vF + accel * th * std::max(0.0F, 1.0F - x * x) * dt;
        }
    } else {
        newF = approach(vF, 0.0F, (kCoastDecel + kCoastDrag * std::abs(vF)) * dt);
    }
    if (in.handbrake) newF = approach(newF, 0.0F, 0.5F * brakeDecel * dt);
    return newF;
}

void CarModel::driveWheels(const DriveContext& ctx, const DriveInput& in, bool enabled, const Frame& fr, int wheels) {
    RigidBody& rb = ctx.body;
    const float share = static_cast<float>(wheels) / 4.0F;
    Vec3 v = rb.velocity();
    const float vF = glm::dot(v, fr.f);
    const float vR = glm::dot(v, fr.r);
    const bool holding = !enabled || (in.throttle == 0.0F && std::abs(vF) < kHoldSpeed && !in.handbrake);
    const float newF = forwardAfter(ctx, in, holding, vF);
    const float handling = std::max(ctx.controller.handling, 0.05F);
    float grip = (in.handbrake ? tuning_.handbrakeGrip : tuning_.grip * handling) * (holding ? 3.0F : 1.0F);
    if (sliding_) grip *= 0.1F;
    const float newR = vR * std::exp(-grip * share * ctx.dt);
    v += fr.f * ((newF - vF) * share) + fr.r * (newR - vR);
    rb.setVelocity(v);
    turn(ctx, in, fr, vF);
}

void CarModel::turn(const DriveContext& ctx, const DriveInput& in, const Frame& fr, float vF) {
    RigidBody& rb = ctx.body;
    const float handling = std::max(ctx.controller.handling, 0.05F);
    // Turn rate from the speed: tight at walking pace, limited by grip when fast.
    const float speed = std::abs(vF);
    float yawRate = 0.0F;
    if (speed > 0.05F) {
        yawRate = std::min(speed * handling / tuning_.minTurnRadius, tuning_.maxLateralAccel * handling / speed);
    }
    if (in.handbrake) yawRate *= 1.4F;
    float targetYaw = steer_ * yawRate * sign(vF);
    float blend = 1.0F - std::exp(-12.0F * ctx.dt);
    const std::optional<float> alongWall = contact_.turning(ctx.dt);
    sliding_ = alongWall.has_value();
    if (alongWall) {
        targetYaw = *alongWall;
        blend = 1.0F;
    }
    Vec3 w = rb.angularVelocity();
    const float wN = glm::dot(w, fr.n);
    Vec3 tilt = w - fr.n * wN;
    tilt *= std::exp(-3.0F * ctx.dt);  // settle pitch and roll wobble
    w = tilt + fr.n * (wN + (targetYaw - wN) * blend);
    rb.setAngularVelocity(w);
}

void CarModel::keepUpright(const DriveContext& ctx) {
    RigidBody& rb = ctx.body;
    Transform& t = rb.transform();
    const Vec3 up = t.up();
    const float cosTilt = glm::dot(up, kWorldUp);
    // Airborne or leaning hard: turn back toward upright, gently.
    if (!grounded_ || cosTilt < 0.7F) {
        const Vec3 axis = glm::cross(up, kWorldUp);
        rb.setAngularVelocity(rb.angularVelocity() + axis * (4.0F * ctx.dt));
    }
    // On its roof and not going anywhere: set it back on its wheels.
    if (cosTilt < 0.2F && glm::length(rb.velocity()) < 2.0F) {
        upsideDownFor_ += ctx.dt;
    } else {
        upsideDownFor_ = 0.0F;
    }
    if (upsideDownFor_ > kSelfRightAfter) {
        Vec3 f = t.forward();
        f.y = 0.0F;
        if (glm::length(f) < 1e-3F) f = Vec3(0.0F, 0.0F, 1.0F);
        t.setPosition(t.position() + kWorldUp * 1.0F);
        t.setRotation(glm::quatLookAtLH(glm::normalize(f), kWorldUp));
        rb.setVelocity(Vec3(0.0F));
        rb.setAngularVelocity(Vec3(0.0F));
        upsideDownFor_ = 0.0F;
    }
}

}  // namespace wh
