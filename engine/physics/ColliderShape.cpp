#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>

namespace wh {

namespace {
// Below this a dimension is treated as this, so that a flat collider still
// has a volume the solver can work with.
constexpr float kMinExtent = 0.005F;
constexpr float kDefaultMargin = 0.04F;
}  // namespace

ShapeParams ShapeParams::of(const Collider& c, Vec3 worldScale) {
    return {c.shape(), c.size(), c.radius(), c.height(), worldScale};
}

std::shared_ptr<btCollisionShape> makeShape(const ShapeParams& p) {
    const Vec3 s = glm::abs(p.scale);
    switch (p.kind) {
        case ShapeKind::Box: {
            const Vec3 half = glm::max(glm::abs(p.size) * s * 0.5F, Vec3(kMinExtent));
            auto box = std::make_shared<btBoxShape>(btVector3(half.x, half.y, half.z));
            // The box keeps its margin inside its extents; a thin box needs a thinner one.
            box->setMargin(std::min(kDefaultMargin, 0.5F * std::min({half.x, half.y, half.z})));
            return box;
        }
        case ShapeKind::Sphere: {
            const float r = std::max(std::abs(p.radius) * std::max({s.x, s.y, s.z}), kMinExtent);
            return std::make_shared<btSphereShape>(r);
        }
        case ShapeKind::Capsule: {
            const float r = std::max(std::abs(p.radius) * std::max(s.x, s.z), kMinExtent);
            const float total = std::abs(p.height) * s.y;
            return std::make_shared<btCapsuleShape>(r, std::max(total - 2.0F * r, 0.0F));
        }
    }
    return std::make_shared<btSphereShape>(kMinExtent);
}

}  // namespace wh
