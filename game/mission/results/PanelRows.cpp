/*
 * Lays out the active rows from the top down, then sizes the panel to fit them.
 */
#include "game/mission/results/PanelRows.h"

#include "platform/ui.h"

namespace wh {

void PanelRows::afterUpdate() {
    float y = -Top;
    bool first = true;
    for (const Handle<SceneObject>& ref : Rows) {
        SceneObject* row = ref.get();
        UiRect* rect = row != nullptr ? row->find<UiRect>() : nullptr;
        if (rect == nullptr || !row->ownActive()) continue;
        if (!first) y -= Spacing;
        first = false;
        const float h = rect->offsetMax.y - rect->offsetMin.y;
        rect->offsetMax.y = y;
        rect->offsetMin.y = y - h;
        y -= h;
    }
    // Two rows of 40 with the default spacings take y through -20, -60, -70 and -110, so the
    // height is 110 + 110 = 220.
    height_ = -y + Bottom;
    if (UiRect* panel = object().find<UiRect>()) {
        panel->offsetMin.y = -height_ * 0.5F;
        panel->offsetMax.y = height_ * 0.5F;
    }
}

}  // namespace wh
