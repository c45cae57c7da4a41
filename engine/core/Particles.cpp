/*
 * Emits, moves and retires the particles of one emitter. Bursts and the steady rate go through
 * emit, while launch takes a position and velocity from its caller; both stop adding at the same
 * cap and draw their randomness from one seed.
 */
#include "platform/particles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/runtime.h"

namespace wh {

namespace {
constexpr std::size_t kMostParticles = 2000;  // a runaway rate stays bounded
}

// A xorshift step. Zero maps to itself, so seed_ must not start at zero.
float Particles::unit() {
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1U << 24);
}

void Particles::activated() { emitNow(burst); }

void Particles::emitNow(int count) {
    for (int i = 0; i < count; ++i) emit();
}

Vec3 Particles::within(const Quat& turnUp, float cone) {
    const float turn = 2.0F * std::numbers::pi_v<float> * unit();
    // Even steps in the cosine spread directions evenly over the sphere: cone 0 gives straight up,
    // 0.5 the upper half, 1 the whole sphere.
    const float cosTilt = 1.0F - std::clamp(cone, 0.0F, 1.0F) * 2.0F * unit();
    const float sinTilt = std::sqrt(std::max(0.0F, 1.0F - cosTilt * cosTilt));
    return turnUp * Vec3{sinTilt * std::cos(turn), cosTilt, sinTilt * std::sin(turn)};
}

void Particles::emit() {
    if (particles_.size() >= kMostParticles) return;
    // A direction in a cone about the object's up.
    const Transform& t = object().transform();
    const Vec3 dir = within(t.rotation(), spread);
    particles_.push_back({t.position(), dir * speed * (0.75F + 0.5F * unit()), 0.0F});
}

void Particles::launch(const Vec3& position, const Vec3& velocity, float cone) {
    const float length = glm::length(velocity);
    // A zero velocity has no direction to normalise.
    if (particles_.size() >= kMostParticles || length <= 0.0F) return;
    const Quat turnUp(Vec3{0.0F, 1.0F, 0.0F}, velocity / length);
    particles_.push_back({position, within(turnUp, cone) * length * (0.9F + 0.2F * unit()), 0.0F});
}

void Particles::update() {
    const float dt = runtime().time().frameSeconds();
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime || p.position.y < floor_; });
    // Fractions carry over: a rate of 30 at 60 frames a second owes 0.5 a frame, one particle
    // every second frame.
    owed_ += std::max(0.0F, rate) * dt;
    for (; owed_ >= 1.0F; owed_ -= 1.0F) emit();
}

}  // namespace wh
