#include "game/mission/ArrowFace.h"

#include <cmath>
#include <numbers>

namespace wh {

namespace {
constexpr Vec3 kWorldUp(0.0F, 1.0F, 0.0F);

Vec3 flat(Vec3 v) {
    v.y = 0.0F;
    return v;
}
}  // namespace

void ArrowFace::afterUpdate() {
    SceneObject* arrow = object().parent();
    SceneObject* camera = arrow != nullptr ? arrow->parent() : nullptr;
    if (camera == nullptr) return;
    const Vec3 heading = flat(arrow->transform().forward());
    Vec3 ahead = flat(camera->transform().forward());
    // Straight up or down there is no heading to show: keep the last one.
    if (glm::length(heading) < 1e-4F || glm::length(ahead) < 1e-4F) return;
    ahead = glm::normalize(ahead);
    const Vec3 right = glm::cross(kWorldUp, ahead);
    const Vec3 h = glm::normalize(heading);
    const float a = tilt * std::numbers::pi_v<float> / 180.0F;
    const Vec3 into = ahead * std::cos(a) + kWorldUp * std::sin(a);  // "ahead" on the card
    const Vec3 along = glm::normalize(right * glm::dot(h, right) + into * glm::dot(h, ahead));
    const Vec3 facing = glm::cross(into, right);  // towards the camera and up
    transform().setRotation(glm::quatLookAtLH(along, facing));
}

}  // namespace wh
