#pragma once
// Places user-interface rectangles on a screen of any size: offsets are
// pixels of the 1280x720 reference screen, scaled so that the reference
// screen fits the real one.

#include "engine/window/DrawList.h"
#include "platform/ui.h"

namespace wh {

class UiLayout {
public:
    static constexpr float kReferenceWidth = 1280.0F;
    static constexpr float kReferenceHeight = 720.0F;

    // Pixels per reference pixel on a screen of width x height.
    static float scaleFor(int width, int height);
    // The rectangle of rect inside parent; unit is pixels per reference pixel.
    static ScreenRect place(const UiRect& rect, const ScreenRect& parent, float unit);
    // rect grown or shrunk by factor about its centre.
    static ScreenRect scaled(const ScreenRect& rect, float factor);
};

}  // namespace wh
