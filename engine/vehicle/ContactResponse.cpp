#include "engine/vehicle/ContactResponse.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/RigidBodyWorld.h"

namespace wh {

namespace {
constexpr float kTurnSeconds = 0.12F;  // to swing the heading along the wall
constexpr float kHeadOnFrom = 0.75F;   // share of the speed into the wall from which a hit bounces
}  // namespace

std::optional<ContactResponse::Knock> ContactResponse::sense(const RigidBody& body, float dt, bool flat) {
    sinceReport_ += dt;
    if (!expected_) return std::nullopt;
    const Vec3 was = *expected_;
    Vec3 change = body.velocity() - was;
    expected_.reset();
    if (flat) change.y = 0.0F;
    // Something solid takes motion away from a moving vehicle; a push that
    // adds to it, or one that sets a standing vehicle going, is not a knock.
    const float size = glm::length(change);
    if (size < 0.5F * kLeastHit || glm::length(was) < 2.0F * kLeastHit) return std::nullopt;
    const Vec3 n = change / size;
    const float into = -glm::dot(was, n);
    if (into < kLeastHit) return std::nullopt;
    return Knock{n, into, was};
}

void ContactResponse::expect(const RigidBody& body, float dt) {
    const RigidBody::BodyState& s = body.bodyState();
    const float keep = 1.0F / (1.0F + std::max(body.linearDrag, 0.0F) * dt);
    const Vec3 gravity = body.useGravity ? Vec3(0.0F, -RigidBodyWorld::kGravity, 0.0F) : Vec3(0.0F);
    expected_ = s.velocity * keep + (gravity + s.force / std::max(body.mass, 0.001F)) * dt;
}

void ContactResponse::forget() {
    expected_.reset();
    turnLeft_ = 0.0F;
    turnFor_ = 0.0F;
    settling_ = false;
}

void ContactResponse::glance(RigidBody& body, const Knock& knock) {
    const Vec3 n = knock.normal;  // away from the wall
    // What came in, split along the wall and into it: the wall takes all
    // that went into it, whatever part of it the contact took this step.
    const Vec3 flat(knock.was.x, 0.0F, knock.was.z);
    const Vec3 along = flat - n * glm::dot(flat, n);
    const float speedIn = std::max(glm::length(flat), 1e-3F);
    const float headOn = std::clamp(knock.into / speedIn, 0.0F, 1.0F);
    const Vec3 kept = along * (kGlancingKeep * (1.0F - 0.3F * headOn));
    const float back = headOn > kHeadOnFrom ? kBounce * knock.into * headOn : 0.0F;
    body.setVelocity(Vec3(kept.x, body.velocity().y, kept.z) + n * back);

    // Swing the nose along the wall when the car still points into it.
    if (headOn > kHeadOnFrom || glm::length(along) < 0.5F) return;
    const Vec3 f = body.transform().forward();
    const Vec3 heading = glm::normalize(Vec3(f.x, 0.0F, f.z) + Vec3(1e-6F, 0.0F, 0.0F));
    Vec3 dir = glm::normalize(along);
    if (glm::dot(dir, heading) < 0.0F) dir = -dir;  // reversing along it
    turnLeft_ = std::atan2(glm::cross(heading, dir).y, glm::dot(heading, dir));
    turnFor_ = kTurnSeconds;
}

std::optional<float> ContactResponse::turning(float dt) {
    if (turnFor_ <= 0.0F) {
        if (!settling_) return std::nullopt;
        settling_ = false;
        return 0.0F;  // turned: stop the swing at once
    }
    const float rate = turnLeft_ / std::max(turnFor_, dt);
    turnFor_ -= dt;
    turnLeft_ -= rate * dt;
    settling_ = true;
    return rate;
}

bool ContactResponse::report(float strength) {
    const bool harder = strength > 2.0F * lastStrength_;
    if (sinceReport_ < kCooldown && !harder) return false;
    sinceReport_ = 0.0F;
    lastStrength_ = strength;
    return true;
}

VehicleHit describeHit(const RigidBody& body, const ContactResponse::Knock& knock) {
    // The side of the body that met it, at bumper height.
    const Vec3 point = body.transform().position() + Vec3(0.0F, 0.6F, 0.0F) - knock.normal * 1.0F;
    return {knock.into, point, knock.normal};
}

}  // namespace wh
