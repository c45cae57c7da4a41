/*
 * Maps exact slider notches to a volume and a log line: 2 gives 1.0, while 0.5 gives nullopt and
 * nullptr.
 */
#include "game/frontend/SoundSlider.h"

namespace wh {

std::optional<float> sliderVolume(float value) {
    if (value == 0.0F) return 0.0F;
    if (value == 1.0F || value == 2.0F) return 1.0F;
    return std::nullopt;
}

const char* sliderLine(float value) {
    if (value == 0.0F) return "Value is Zero...";
    if (value == 1.0F) return "Value is One...";
    if (value == 2.0F) return "Value is Two...";
    return nullptr;
}

}  // namespace wh
