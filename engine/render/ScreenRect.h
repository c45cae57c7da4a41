#pragma once
// A rectangle of the screen in pixels, y down from the top left.

#include "platform/math.h"

namespace wh {

struct ScreenRect {
    float x = 0.0F;
    float y = 0.0F;
    float w = 0.0F;
    float h = 0.0F;

    float right() const { return x + w; }
    float bottom() const { return y + h; }
    Vec2 centre() const { return {x + w * 0.5F, y + h * 0.5F}; }
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

}  // namespace wh
