#pragma once
// Where a segment enters a box, a sphere or a capsule, worked out directly:
// the library's own ray test of a convex shape is a convex cast, many times
// dearer, and the wheels ask four of them each step. A segment that starts
// inside the shape, or on its surface, does not enter it. Internal to
// engine/physics.

#include <optional>

#include <btBulletCollisionCommon.h>

namespace wh {

struct SegmentEntry {
    float fraction;    // along the segment, above 0 and at most 1
    btVector3 normal;  // of the surface there, in the world
};

// shape is one the engine makes (ColliderShape.h), posed at pose.
std::optional<SegmentEntry> segmentEntry(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                                         const btVector3& to);

}  // namespace wh
