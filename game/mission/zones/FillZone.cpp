/*
 * Advances a zone's bar and its water effect by one physics step, for the zones that share this
 * behaviour.
 */
#include "game/mission/zones/FillZone.h"

#include "platform/log.h"
#include "platform/runtime.h"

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

bool FillZone::waterStep(const Component& owner, RefCheck& refs, const Handle<Image>& bar,
                         const Handle<SceneObject>& effect, float rate) {
    const float step = owner.runtime().time().stepSeconds();
    Image* image = refs.need(owner, bar, "Health");
    // A missing bar never counts as full, yet the effect below still shrinks. At rate 0.2 and a
    // step of 0.02 the bar gains 0.004, filling in about five seconds.
    const bool full = image != nullptr && grow(*image, rate * step);
    if (SceneObject* e = refs.need(owner, effect, "Paritcal_Scale")) shrink(e->transform(), step);
    return full;
}

}  // namespace wh
