#pragma once
// Small makers of interface commands and the colour rules the builders share.

#include <string>

#include "engine/render/InterfaceList.h"

namespace wh {

inline constexpr Color kOutline{0.05F, 0.07F, 0.12F, 0.85F};

inline Color withAlpha(Color c, float alpha) {
    c.a *= alpha;
    return c;
}

inline Color shaded(Color c, float k) { return Color{c.r * k, c.g * k, c.b * k, c.a}; }

// Greyed towards its own brightness, for controls that cannot be used.
inline Color greyed(Color c) {
    const float l = 0.3F * c.r + 0.59F * c.g + 0.11F * c.b;
    return Color{(c.r + l) * 0.5F, (c.g + l) * 0.5F, (c.b + l) * 0.5F, c.a};
}

UiCommand fillCommand(const ScreenRect& r, Color c, float fill = 1.0F, ImageFill method = ImageFill::Horizontal);
UiCommand frameCommand(const ScreenRect& r, Color c, float thickness);
UiCommand textCommand(const ScreenRect& r, std::string text, float pixels, Color c);

}  // namespace wh
