#include "game/vehicles/CameraEasing.h"

#include <algorithm>

namespace wh {

float easingFactor(float timeScale, float rate) { return std::clamp(timeScale * rate, 0.0F, 1.0F); }

void easeTowards(Transform& moving, const Transform& target, float k) {
    const Vec3 p = moving.position();
    moving.setPosition(p + (target.position() - p) * k);

    const Quat from = moving.rotation();
    Quat to = target.rotation();
    // q and -q are the same turn; blending towards the nearer one avoids a
    // spin the long way round and a near-zero sum.
    if (glm::dot(from, to) < 0.0F) to = -to;
    const Quat blended = from * (1.0F - k) + to * k;
    moving.setRotation(glm::normalize(blended));
}

}  // namespace wh
