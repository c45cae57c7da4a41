/*
 * Turns a scene's camera into view and projection matrices, maps world points to pixels with their
 * product, and cuts such a product into six planes for testing spheres.
 */
#include "engine/render/ViewCamera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace wh {

ViewCamera::ViewCamera(const SceneView& scene, float aspect, float farPlane) {
    position = scene.cameraPosition;
    // Only for a unit quaternion is the conjugate used below also the inverse rotation.
    const Quat rotation = glm::normalize(scene.cameraRotation);
    forward = rotation * Vec3(0.0F, 0.0F, 1.0F);
    // GL looks down -z: the scene's forward axis is turned round.
    view = glm::scale(glm::mat4(1.0F), Vec3(1.0F, 1.0F, -1.0F)) * glm::mat4_cast(glm::conjugate(rotation)) *
           glm::translate(glm::mat4(1.0F), -position);
    const float fov = glm::radians(std::clamp(scene.fieldOfView, 1.0F, 170.0F));
    projection = glm::perspective(fov, std::max(aspect, 1e-3F), kNearPlane, std::max(farPlane, 1.0F));
    viewProjection = projection * view;
}

bool ViewCamera::project(Vec3 world, float width, float height, Vec2& screen) const {
    const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0F);
    // Clip w is the depth along the camera's axis, so this test also keeps the divisions below
    // away from zero.
    if (clip.w < kNearPlane) return false;
    screen = {(clip.x / clip.w * 0.5F + 0.5F) * width, (0.5F - clip.y / clip.w * 0.5F) * height};
    return true;
}

Frustum::Frustum(const glm::mat4& m) {
    // After the transpose t[i] is row i of m, so t[3] + t[0] states w + x >= 0, the left side.
    const glm::mat4 t = glm::transpose(m);
    planes_[0] = t[3] + t[0];
    planes_[1] = t[3] - t[0];
    planes_[2] = t[3] + t[1];
    planes_[3] = t[3] - t[1];
    planes_[4] = t[3] + t[2];
    planes_[5] = t[3] - t[2];
    // With unit normals the plane equation gives a distance that can be compared with a radius.
    for (auto& p : planes_) p /= glm::length(Vec3(p));
}

bool Frustum::sees(Vec3 centre, float radius) const {
    return std::all_of(std::begin(planes_), std::end(planes_),
                       [&](const glm::vec4& p) { return glm::dot(Vec3(p), centre) + p.w >= -radius; });
}

}  // namespace wh
