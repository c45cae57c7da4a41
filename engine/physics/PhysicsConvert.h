/*
 * Copies vectors, rotations and poses between the two libraries component by component, without
 * changing axes or units.
 */
#pragma once
// Conversions between the game's maths types and the physics library's.

#include <btBulletDynamicsCommon.h>

#include "platform/math.h"

namespace wh {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 toVec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// This constructor takes w first, while btQuaternion takes it last; swapping them gives a
// different rotation.
inline Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

struct Pose {
    Vec3 position{0.0F};
    Quat rotation = identityRotation();
    friend bool operator==(const Pose&, const Pose&) = default;
};

inline btTransform toBt(const Pose& p) { return btTransform(toBt(p.rotation), toBt(p.position)); }

}  // namespace wh
