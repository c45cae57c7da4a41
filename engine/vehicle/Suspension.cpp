/*
 * Holds a body up on four damped springs, each a ray cast along the body's own down direction. The
 * first step that finds collider bounds fixes the mounts and the ray length; later steps reuse
 * them. Each step sums the spring forces and torques of the touching wheels and applies them once.
 */
#include "engine/vehicle/Suspension.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/RigidBodyWorld.h"

namespace wh {

namespace {
constexpr float kMountLift = 0.4F;  // rays start this far inside the body
constexpr float kDamping = 0.6F;    // of critical
}  // namespace

void Suspension::fit(const DriveContext& ctx) {
    Vec3 lo(-0.9F, 0.0F, -2.0F);
    Vec3 hi(0.9F, 1.4F, 2.0F);
    if (ctx.world != nullptr) {
        if (auto bounds = ctx.world->localBounds(ctx.body)) {
            lo = bounds->first;
            hi = bounds->second;
            // Set only when bounds were found; until then each step fits again, using the default
            // box.
            fitted_ = true;
        }
    }
    // The default box, 1.8 wide and 4 long, puts the mounts 0.72 to the sides and 1.5 to the front
    // and back.
    const float x = 0.8F * 0.5F * (hi.x - lo.x);
    const float z = 0.75F * 0.5F * (hi.z - lo.z);
    const Vec3 mid = 0.5F * (lo + hi);
    const float y = lo.y + std::min(kMountLift, 0.5F * (hi.y - lo.y));
    mounts_ = {Vec3(mid.x - x, y, mid.z + z), Vec3(mid.x + x, y, mid.z + z), Vec3(mid.x - x, y, mid.z - z),
               Vec3(mid.x + x, y, mid.z - z)};
    length_ = (y - lo.y) + rideHeight_ + droop_;
}

int Suspension::step(const DriveContext& ctx) {
    if (!fitted_) fit(ctx);
    contacts_ = 0;
    normal_ = Vec3(0.0F, 1.0F, 0.0F);
    if (ctx.world == nullptr) return 0;
    RigidBody& rb = ctx.body;
    const Transform& t = rb.transform();
    const Vec3 origin = t.position();
    const Quat rot = t.rotation();
    const Vec3 up = rot * Vec3(0.0F, 1.0F, 0.0F);
    const Vec3 v = rb.velocity();
    const Vec3 w = rb.angularVelocity();
    const float mass = std::max(rb.mass, 0.001F);
    // Preloaded so that at rest each wheel carries a quarter of the weight.
    const float k = mass * RigidBodyWorld::kGravity / (4.0F * droop_);
    // Critical damping for a quarter of the mass on one spring, scaled by kDamping.
    const float c = 2.0F * kDamping * std::sqrt(k * mass / 4.0F);
    Vec3 normalSum(0.0F);
    Vec3 force(0.0F);
    Vec3 torque(0.0F);
    for (const Vec3& m : mounts_) {
        const Vec3 start = origin + rot * m;
        auto hit = ctx.world->raycast(start, start - up * length_, &rb);
        if (!hit) continue;
        ++contacts_;
        normalSum += hit->normal;
        const float compression = length_ - hit->distance;
        const Vec3 arm = start - origin;
        const Vec3 pointVelocity = v + glm::cross(w, arm);
        // The lower bound keeps a wheel from pulling the body down as it rebounds; the upper one
        // limits a hard landing to three times the weight per wheel.
        const float f =
            std::clamp(k * compression - c * glm::dot(pointVelocity, up), 0.0F, 3.0F * mass * RigidBodyWorld::kGravity);
        force += up * f;
        torque += glm::cross(arm, up * f);
    }
    // With no contact the normal sum is zero and cannot be normalized, so the normal stays
    // straight up.
    if (contacts_ > 0) {
        normal_ = glm::normalize(normalSum);
        rb.addForce(force);
        rb.addTorque(torque);
    }
    return contacts_;
}

}  // namespace wh
