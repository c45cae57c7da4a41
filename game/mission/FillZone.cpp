/*
 * Stateless steps for filling zones: progress lives in the bar and the transform passed in, so
 * callers keep nothing between calls.
 */
#include "game/mission/FillZone.h"

#include "platform/log.h"

namespace wh {

bool FillZone::grow(Image& bar, float amount) {
    bar.setFillAmount(bar.fillAmount() + amount);
    return bar.fillAmount() == 1.0F;
}

void FillZone::shrink(Transform& effect, float stepTime) {
    logInfo("Its a Water");
    const Vec3 scale = effect.localScale();
    effect.setLocalScale(scale - stepTime * (scale * kWaterShrinkRate));
}

}  // namespace wh
