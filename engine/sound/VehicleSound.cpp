#include "engine/sound/VehicleSound.h"

#include <algorithm>
#include <cmath>

#include "engine/vehicle/WaterSource.h"
#include "platform/runtime.h"

namespace wh {

namespace {

constexpr float kEngineRise = 2.5F;    // engine speed gained per second at most
constexpr float kEngineFall = 2.8F;    // and lost: a shift is heard as a drop
constexpr float kLoopSpacing = 0.35F;  // a loop fades out this far from where it was recorded
constexpr float kSlipStart = 2.0F;     // sideways metres per second before the tyres squeal
constexpr float kSlipFull = 7.0F;      // and at full voice
constexpr float kImpactStart = 1.5F;   // change of speed in one frame (m/s) that is a knock: a scrape too
constexpr float kImpactFull = 14.0F;   // and a full crash
constexpr float kImpactGap = 0.25F;    // seconds between thuds
constexpr float kTeleport = 6.0F;      // metres beyond the travel of a frame: placed, not crashed
constexpr float kStepsFrom = 0.5F;     // metres per second on foot before steps sound

void set(const Handle<SoundSource>& h, float volume, float pitch) {
    if (SoundSource* s = h.get()) {
        s->volume = volume;
        s->pitch = pitch;
    }
}

}  // namespace

void VehicleSound::activated() {
    measured_ = false;
    engineSpeed_ = kIdleAt;
}

void VehicleSound::update() {
    const float dt = runtime().time().frameSeconds();
    if (dt <= 0.0F) return;  // the game stands still; its sounds are held
    VehicleController* vc = object().findAbove<VehicleController>();
    RigidBody* body = vc != nullptr ? vc->object().findAbove<RigidBody>() : nullptr;
    if (vc == nullptr || body == nullptr) return;

    const Vec3 velocity = body->velocity();
    const Transform& t = vc->transform();
    const float sideways = std::fabs(glm::dot(velocity, t.right()));
    const bool driven = vc->enabled;
    const float throttle = driven ? vc->input.throttle : 0.0F;
    const float top = std::max(1.0F, vc->topSpeed);

    // Feet and tyres sound only on the ground: a car in the air or a walker
    // mid-fall is silent however fast it moves.
    const bool grounded = vc->grounded();
    if (vc->kind == VehicleKind::OnFoot) {
        playFootsteps(grounded ? std::hypot(velocity.x, velocity.z) : 0.0F, top * 0.45F);
    } else {
        const float target = std::max(kIdleAt, vc->engineSpeed());
        const float rate = target > engineSpeed_ ? kEngineRise : kEngineFall;
        engineSpeed_ = std::clamp(target, engineSpeed_ - rate * dt, engineSpeed_ + rate * dt);
        playEngine(driven, throttle, dt);
        playTyres(grounded ? sideways : 0.0F);
    }
    playWater();
    checkImpact(velocity, body->transform().position(), dt);
}

void VehicleSound::playWater() {
    SoundSource* s = water.get();
    if (s == nullptr) return;
    const WaterSource* source = s->object().find<WaterSource>();
    s->volume = source != nullptr && source->flowing() ? 1.0F : 0.0F;
}

void VehicleSound::playEngine(bool running, float throttle, float) {
    const Handle<SoundSource>* loops[3] = {&engineIdle, &engineMid, &engineHigh};
    const float at[3] = {kIdleAt, kMidAt, kHighAt};
    float weight[3] = {0.0F, 0.0F, 0.0F};
    float total = 0.0F;
    int nearest = -1;
    for (int i = 0; i < 3; ++i) {
        if (loops[i]->empty()) continue;
        weight[i] = std::max(0.0F, 1.0F - std::fabs(engineSpeed_ - at[i]) / kLoopSpacing);
        total += weight[i];
        if (nearest < 0 || std::fabs(engineSpeed_ - at[i]) < std::fabs(engineSpeed_ - at[nearest])) nearest = i;
    }
    if (nearest < 0) return;
    if (total <= 0.0F) {
        weight[nearest] = 1.0F;
        total = 1.0F;
    }
    // Louder under load; equal-power crossfade between neighbouring loops.
    const float load = running ? 0.7F + 0.3F * std::fabs(throttle) : 0.0F;
    for (int i = 0; i < 3; ++i) {
        if (loops[i]->empty()) continue;
        const float pitch = std::clamp(engineSpeed_ / at[i], 0.25F, 2.5F);
        set(*loops[i], load * std::sqrt(weight[i] / total), pitch);
    }
}

void VehicleSound::playTyres(float sideways) {
    const float slip = std::clamp((sideways - kSlipStart) / (kSlipFull - kSlipStart), 0.0F, 1.0F);
    set(tyres, slip, 0.9F + 0.2F * slip);
}

void VehicleSound::playFootsteps(float speed, float walkSpeed) {
    const bool walking = speed > kStepsFrom;
    set(footsteps, walking ? 1.0F : 0.0F, std::clamp(speed / std::max(0.5F, walkSpeed), 0.8F, 1.8F));
}

void VehicleSound::checkImpact(Vec3 velocity, Vec3 position, float dt) {
    sinceImpact_ += dt;
    const float change = glm::length(velocity - lastVelocity_);
    const float travel = glm::length(position - lastPosition_);
    const bool placed = travel > glm::length(lastVelocity_) * dt + kTeleport;
    const bool knock = measured_ && !placed && change > kImpactStart && sinceImpact_ >= kImpactGap;
    lastVelocity_ = velocity;
    lastPosition_ = position;
    measured_ = true;
    if (!knock) return;
    sinceImpact_ = 0.0F;
    if (SoundSource* s = impact.get()) {
        s->playOneShot(s->clip, std::clamp(change / kImpactFull, 0.1F, 1.0F));
    }
}

}  // namespace wh
