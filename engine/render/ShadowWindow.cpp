#include "engine/render/ShadowWindow.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace wh {

namespace {
constexpr float kGround = 0.0F;
constexpr float kReachStep = 10.0F;
constexpr float kDepth = 400.0F;  // metres towards and away from the sun around the centre
constexpr float kSteps = 32.0F;   // steps across the window's width
}  // namespace

ShadowWindow ShadowWindow::follow(const ViewCamera& camera, Vec3 towardsSun, int size) {
    ShadowWindow w;
    const float height = std::max(camera.position.y - kGround, 0.0F);
    // Along the view to the ground; a view at the horizon or above it meets
    // the ground nowhere, and one just under it too far away to matter.
    const float along = camera.forward.y < -1e-3F ? std::min(height / -camera.forward.y, 2.0F * kFarthestReach) : 0.0F;
    const Vec3 ground = camera.position + camera.forward * along;
    // Half the view's width at that distance (the projection's x scale is 1 / tan of half the width's angle).
    const float seen = glm::length(ground - camera.position) / std::max(camera.projection[0][0], 1e-3F);
    w.reach = std::clamp(std::ceil(seen / kReachStep) * kReachStep, kNearestReach, kFarthestReach);
    Vec3 flat(camera.forward.x, 0.0F, camera.forward.z);
    const float flatLength = glm::length(flat);
    flat = flatLength > 1e-4F ? flat / flatLength : Vec3(0.0F);
    const float ahead = std::max(along * flatLength, w.reach * 0.5F);
    w.centre = Vec3(camera.position.x, kGround, camera.position.z) + flat * ahead;

    const glm::mat4 turn =
        glm::lookAt(Vec3(0.0F), -towardsSun, std::fabs(towardsSun.y) > 0.99F ? Vec3(0, 0, 1) : Vec3(0, 1, 0));
    Vec3 c = Vec3(turn * glm::vec4(w.centre, 1.0F));
    // Steps of whole texels, a 32nd of the window's width each: the
    // map of what stands still is drawn again only when the window steps.
    const float texel = 2.0F * w.reach / static_cast<float>(std::max(size, 1));
    const float step = texel * std::max(1.0F, std::floor(static_cast<float>(size) / kSteps));
    c.x = std::floor(c.x / step) * step;
    c.y = std::floor(c.y / step) * step;
    c.z = std::floor(c.z / step) * step;  // the depth range too, or every depth would shift
    const glm::mat4 box =
        glm::ortho(c.x - w.reach, c.x + w.reach, c.y - w.reach, c.y + w.reach, -c.z - kDepth, -c.z + kDepth);
    w.lightViewProjection = box * turn;
    return w;
}

}  // namespace wh
