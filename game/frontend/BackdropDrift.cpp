/*
 * Moves the object about its starting position. The forward sway runs at twice the sideways rate,
 * tracing a figure of eight: at a quarter period it is fully sideways with no forward offset.
 */
#include "game/frontend/BackdropDrift.h"

#include <cmath>
#include <numbers>

#include "platform/runtime.h"

namespace wh {

void BackdropDrift::firstFrame() { origin_ = transform().position(); }

void BackdropDrift::update() {
    if (Period <= 0.0F) return;
    elapsed_ = std::fmod(elapsed_ + runtime().time().frameSeconds(), Period);
    const float phase = 2.0F * std::numbers::pi_v<float> * elapsed_ / Period;
    const Transform& t = transform();
    const Vec3 offset = t.right() * (Sideways * std::sin(phase)) + t.forward() * (Forward * std::sin(2.0F * phase));
    transform().setPosition(origin_ + offset);
}

}  // namespace wh
