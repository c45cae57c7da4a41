#pragma once
// How big a label's text is drawn once the player's text scale has grown it:
// as big as asked, or as much smaller (never below the authored size) as
// keeps every word within the label's width and the lines within its height,
// or within the height they take at the authored size where that is more.
// The renderer and the layout checks share it, each measuring with its font.

#include <algorithm>

#include "platform/math.h"

namespace wh {

// size(pixels) is the width and height of the text wrapped at width.
template <class Size>
int fitTextPixels(int wanted, int least, float width, float height, Size size) {
    if (wanted <= least) return wanted;
    constexpr float kSlack = 0.5F;
    const float room = std::max(height, size(least).y);
    for (int pixels = wanted; pixels > least; --pixels) {
        const Vec2 s = size(pixels);
        if (s.x <= width + kSlack && s.y <= room + kSlack) return pixels;
    }
    return least;
}

}  // namespace wh
