#pragma once
// The camera of a scene view as matrices: the camera looks along its own +z
// with +x to the right and +y up, as the scene files place it.

#include "engine/render/SceneView.h"

namespace wh {

struct ViewCamera {
    static constexpr float kNearPlane = 0.1F;

    glm::mat4 view{1.0F};
    glm::mat4 projection{1.0F};
    glm::mat4 viewProjection{1.0F};
    Vec3 position{0.0F};
    Vec3 forward{0.0F, 0.0F, 1.0F};

    ViewCamera(const SceneView& scene, float aspect, float farPlane);
    // Where a world point lands on a screen of width x height pixels (y down);
    // false when it is behind the camera.
    bool project(Vec3 world, float width, float height, Vec2& screen) const;
};

// The six planes of a view volume, for culling bounding spheres.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);
    bool sees(Vec3 centre, float radius) const;

private:
    glm::vec4 planes_[6];
};

}  // namespace wh
