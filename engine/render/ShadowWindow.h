#pragma once
// The square of ground the sun's shadow map covers. It follows the view:
// centred where the view meets the ground (no nearer than half its reach
// ahead, for the view along the road) and as wide as the view sees there, so
// that from high above the shadows cover what is seen instead of a patch
// around the camera. It moves in steps of whole texels, each a few metres,
// and the reach in steps too, so that shadow edges do not crawl as the
// camera moves and the shadows of what stands still can be kept between steps.

#include "engine/render/ViewCamera.h"

namespace wh {

struct ShadowWindow {
    static constexpr float kNearestReach = 40.0F;  // metres from the centre to each side
    static constexpr float kFarthestReach = 240.0F;

    glm::mat4 lightViewProjection{1.0F};
    Vec3 centre{0.0F};  // on the ground
    float reach = kNearestReach;

    // For a shadow map of size x size texels lit from towardsSun.
    static ShadowWindow follow(const ViewCamera& camera, Vec3 towardsSun, int size);
};

}  // namespace wh
