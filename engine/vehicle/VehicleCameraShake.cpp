// The vehicle camera's shake when its vehicle knocks into something.

#include <algorithm>
#include <cmath>

#include "platform/runtime.h"
#include "platform/vehicle.h"

namespace wh {

namespace {
constexpr float kMostShake = 0.35F;  // metres, for a full crash
constexpr float kFullAt = 14.0F;     // change of speed (m/s) that shakes fully
constexpr float kFade = 7.0F;        // per second
}  // namespace

Vec3 VehicleCamera::shake(const VehicleController& target, float dt) {
    if (target.hits() != seenHits_) {
        seenHits_ = target.hits();
        const float share = std::clamp(target.lastHit().strength / kFullAt, 0.0F, 1.0F);
        shake_ = std::max(shake_, kMostShake * share * share);  // a light scrape is light
    }
    shake_ *= std::exp(-kFade * dt);
    shakeClock_ += dt;
    if (shake_ < 1e-3F || runtime().prefs().getInt(kReducedMotionKey, 0) == 1) return Vec3(0.0F);
    // Two quick wobbles out of step, across and up the view.
    const Transform& t = transform();
    return t.right() * (shake_ * std::sin(shakeClock_ * 47.0F)) +
           t.up() * (0.7F * shake_ * std::sin(shakeClock_ * 61.0F));
}

}  // namespace wh
