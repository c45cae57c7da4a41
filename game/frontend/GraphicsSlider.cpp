/*
 * Compares the slider value exactly, so a position between the stops, such as 0.5, leaves the
 * quality level alone.
 */
#include "game/frontend/GraphicsSlider.h"

#include "platform/runtime.h"

namespace wh {

void applyGraphicsSlider(Runtime& runtime, float value) {
    if (value == 0.0F) {
        runtime.graphics().setQualityLevel(1);
    } else if (value == 1.0F) {
        runtime.graphics().setQualityLevel(2);
    } else if (value == 2.0F) {
        runtime.graphics().setQualityLevel(3);
    }
}

}  // namespace wh
