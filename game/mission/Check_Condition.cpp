/*
 * While water stays in this trigger, fills a bar and shrinks an effect by the fixed step, then
 * swaps two pairs of objects once the bar is full.
 */
#include "game/mission/Check_Condition.h"

#include "game/mission/FillZone.h"
#include "platform/physics.h"
#include "platform/runtime.h"

namespace wh {

void Check_Condition::triggerStay(Collider& other) {
    if (!other.object().compareTag("Water")) return;
    const float step = runtime().time().fixedDeltaTime();
    Image* bar = refs_.need(*this, Health, "Health");
    // Without a bar this stays false: the effect still shrinks, but the swap never comes.
    const bool full = bar != nullptr && FillZone::grow(*bar, kFillRate * step);
    if (SceneObject* effect = refs_.need(*this, Paritcal_Scale, "Paritcal_Scale")) {
        FillZone::shrink(effect->transform(), step);
    }
    if (!full) return;
    // The bar stays full, so this repeats while water stays; the swap is idempotent.
    refs_.setActive(*this, Partial_1, "Partial_1", false);
    refs_.setActive(*this, Partial_2, "Partial_2", true);
    refs_.setActive(*this, Box_1, "Box_1", false);
    refs_.setActive(*this, Box_2, "Box_2", true);
}

}  // namespace wh
