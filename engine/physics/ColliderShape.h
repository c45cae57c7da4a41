#pragma once
// The physics library's shape for one collider: its kind and sizes with the
// object's scale applied.

#include <memory>

#include <btBulletCollisionCommon.h>

#include "platform/physics.h"

namespace wh {

struct ShapeParams {
    ShapeKind kind = ShapeKind::Box;
    Vec3 size{1.0F};
    float radius = 0.5F;
    float height = 2.0F;
    Vec3 scale{1.0F};  // the object's scale in the world, per axis
    friend bool operator==(const ShapeParams&, const ShapeParams&) = default;

    static ShapeParams of(const Collider& c, Vec3 worldScale);
};

std::shared_ptr<btCollisionShape> makeShape(const ShapeParams& p);

}  // namespace wh
