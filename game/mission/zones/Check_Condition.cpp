#include "game/mission/zones/Check_Condition.h"

#include "game/mission/zones/FillZone.h"
#include "platform/physics.h"
#include "platform/runtime.h"

namespace wh {

void Check_Condition::triggerStay(Collider& other) {
    if (!other.object().hasTag("Water")) return;
    if (!FillZone::waterStep(*this, refs_, Health, Paritcal_Scale, kFillRate)) return;
    // The bar stays full, so this repeats while water stays; the swap is idempotent.
    refs_.setActive(*this, Partial_1, "Partial_1", false);
    refs_.setActive(*this, Partial_2, "Partial_2", true);
    refs_.setActive(*this, Box_1, "Box_1", false);
    refs_.setActive(*this, Box_2, "Box_2", true);
}

}  // namespace wh
