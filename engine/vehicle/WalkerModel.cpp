/*
 * Moves an upright character by setting its body's velocity directly on each physics step. A ray
 * first decides whether it stands on something, and that result then sets how fast the level
 * velocity may change and whether the feet grip. Throttle picks the wanted speed along the level
 * facing, and steering sets the yaw rate outright.
 */
#include "engine/vehicle/WalkerModel.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/RigidBodyWorld.h"

namespace wh {

void WalkerModel::step(const DriveContext& ctx, const DriveInput& in, bool enabled) {
    VehicleController& vc = ctx.controller;
    RigidBody& rb = ctx.body;
    RigidBody::BodyState& state = rb.bodyState();
    state.angularFactor = Vec3(0.0F, 1.0F, 0.0F);  // never tips over
    const Transform& t = rb.transform();

    grounded_ = false;
    if (ctx.world != nullptr) {
        float bottom = -1.0F;
        float top = 1.0F;
        if (auto bounds = ctx.world->localBounds(rb)) {
            bottom = bounds->first.y;
            top = bounds->second.y;
        }
        // The ray starts at mid-height and ends 0.15 below the feet: with bounds from -0.9 to 0.9
        // it runs from 0 to -1.05.
        const Vec3 from = t.position() + Vec3(0.0F, 0.5F * (bottom + top), 0.0F);
        const Vec3 to = t.position() + Vec3(0.0F, bottom - 0.15F, 0.0F);
        grounded_ = ctx.world->raycast(from, to, &rb).has_value();
    }

    Vec3 f = t.forward();
    f.y = 0.0F;
    f = glm::length(f) > 1e-4F ? glm::normalize(f) : Vec3(0.0F, 0.0F, 1.0F);
    const float run = std::max(vc.topSpeed, 0.0F);
    const float walk = kWalkShare * run;
    const float th = enabled ? std::clamp(in.throttle, -1.0F, 1.0F) : 0.0F;
    // With topSpeed 10, full throttle gives 4.5 walking or 10 running, and full reverse 2.7 either
    // way.
    const float speed = th >= 0.0F ? th * (in.run ? run : walk) : th * 0.6F * walk;

    Vec3 v = rb.velocity();
    Vec3 flat(v.x, 0.0F, v.z);
    const Vec3 target = f * speed;
    const float accel = std::max(vc.acceleration, 4.0F) * 2.0F * (grounded_ ? 1.0F : 0.2F);
    const Vec3 diff = target - flat;
    const float len = glm::length(diff);
    // The share is capped at 1, so the velocity lands on the target instead of overshooting.
    if (len > 1e-5F) flat += diff * std::min(1.0F, accel * ctx.dt / len);
    rb.setVelocity(Vec3(flat.x, v.y, flat.z));
    forwardSpeed_ = glm::dot(flat, f);
    // Standing still it grips the ground, so it does not slide down slopes.
    state.friction = (grounded_ && th == 0.0F) ? 1.0F : 0.0F;

    const float steer = enabled ? std::clamp(in.steer, -1.0F, 1.0F) : 0.0F;
    rb.setAngularVelocity(Vec3(0.0F, steer * kTurnRate * std::max(vc.handling, 0.05F), 0.0F));
}

}  // namespace wh
