#include "engine/window/UiLayout.h"

#include <algorithm>

namespace wh {

float UiLayout::scaleFor(int width, int height) {
    if (width <= 0 || height <= 0) return 1.0F;
    return std::min(static_cast<float>(width) / kReferenceWidth, static_cast<float>(height) / kReferenceHeight);
}

ScreenRect UiLayout::place(const UiRect& rect, const ScreenRect& parent, float unit) {
    // Anchors and offsets count up from the bottom; the screen counts down.
    const float left = parent.x + rect.anchorMin.x * parent.w + rect.offsetMin.x * unit;
    const float right = parent.x + rect.anchorMax.x * parent.w + rect.offsetMax.x * unit;
    const float bottom = parent.bottom() - (rect.anchorMin.y * parent.h + rect.offsetMin.y * unit);
    const float top = parent.bottom() - (rect.anchorMax.y * parent.h + rect.offsetMax.y * unit);
    return ScreenRect{left, top, std::max(0.0F, right - left), std::max(0.0F, bottom - top)};
}

ScreenRect UiLayout::scaled(const ScreenRect& rect, float factor) {
    const Vec2 c = rect.centre();
    const float w = rect.w * factor;
    const float h = rect.h * factor;
    return ScreenRect{c.x - w * 0.5F, c.y - h * 0.5F, w, h};
}

}  // namespace wh
