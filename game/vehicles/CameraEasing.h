#pragma once
// The showroom camera's glide: one step per frame towards a pose, covering a
// fixed share of the remaining distance whatever the frame time.

#include "platform/math.h"
#include "platform/objects.h"

namespace wh {

// The share of the way covered by one step: time scale x rate, kept in 0..1,
// so the glide stands still while the game is paused.
float easingFactor(float timeScale, float rate);

// Position by linear interpolation, rotation by normalised linear
// interpolation along the shorter way, both with factor k, in world space.
void easeTowards(Transform& moving, const Transform& target, float k);

// The same for a single value (the stat bars).
inline float easeValue(float from, float to, float k) { return from + (to - from) * k; }

}  // namespace wh
