#pragma once
// The steps shared by the zones whose bar fills while a body stays inside:
// growing a bar (clamped to 0..1, full at exactly 1) and the water effect
// that shrinks under water.

#include "game/common/RefCheck.h"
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

    // One physics step of a water target: the bar grows by rate per second of
    // step time and the effect shrinks; true when the bar is then full.
    static bool waterStep(const Component& owner, RefCheck& refs, const Handle<Image>& bar,
                          const Handle<SceneObject>& effect, float rate);

    static constexpr float kWaterShrinkRate = 0.4F;
};

}  // namespace wh
