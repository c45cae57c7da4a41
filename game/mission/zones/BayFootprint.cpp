/*
 * Tests the four bottom corners of a body's local bounds against a bay's box, and fails on the
 * first corner outside.
 */
#include "game/mission/zones/BayFootprint.h"

#include <cmath>

namespace wh {

bool standsInside(const Collider& bay, const RigidBody& body, const Physics& world, float margin) {
    const auto bounds = world.localBounds(body);
    if (!bounds) return false;  // not yet seen by the world: not parked either
    const auto& [lo, hi] = *bounds;
    const Transform& car = body.transform();
    const Transform& zone = bay.transform();
    const Quat toBay = glm::inverse(zone.rotation());
    const Vec3 half = bay.size() * 0.5F;
    for (const float x : {lo.x, hi.x}) {
        for (const float z : {lo.z, hi.z}) {
            const Vec3 corner = car.position() + car.rotation() * Vec3(x, lo.y, z);
            // Undoing the bay's rotation lets the box be compared axis by axis however the bay is
            // turned. Height is not compared: local.y goes unused.
            const Vec3 local = toBay * (corner - zone.position()) - bay.center();
            if (std::fabs(local.x) > half.x + margin || std::fabs(local.z) > half.z + margin) return false;
        }
    }
    return true;
}

}  // namespace wh
