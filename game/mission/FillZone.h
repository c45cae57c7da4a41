#pragma once
// The steps shared by the zones whose bar fills while a body stays inside:
// growing a bar (clamped to 0..1, full at exactly 1) and the water effect
// that shrinks under water.

#include "platform/objects.h"
#include "platform/ui.h"

namespace wh {

class FillZone {
public:
    // Adds amount to the bar's fill; true when the bar is then exactly full,
    // which the clamping makes reachable.
    static bool grow(Image& bar, float amount);
    // Writes "Its a Water" and shrinks each axis of effect's local scale by
    // 0.4 of itself per second of stepTime.
    static void shrink(Transform& effect, float stepTime);

    static constexpr float kWaterShrinkRate = 0.4F;
};

}  // namespace wh
