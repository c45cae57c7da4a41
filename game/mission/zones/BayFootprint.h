#pragma once
// Whether a vehicle stands inside a parking bay's markings: the box round its
// solid colliders, seen from above, within the bay's trigger box (which the
// markings outline) and a small margin. A car half outside does not count.

#include "platform/physics.h"

namespace wh {

inline constexpr float kBayMargin = 0.5F;  // metres a corner may stand over the line

bool standsInside(const Collider& bay, const RigidBody& body, const Physics& world, float margin = kBayMargin);

}  // namespace wh
