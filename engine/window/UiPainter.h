#pragma once
// Paints user-interface commands over the 3D view: filled rectangles with
// their fill amount, outlines, text and the steering wheel.

#include <vector>

#include "engine/window/DrawList.h"
#include "engine/window/FontCache.h"
#include "engine/window/FrameBuffer.h"

namespace wh {

class UiPainter {
public:
    explicit UiPainter(FontCache& fonts) : fonts_(fonts) {}

    void paint(const std::vector<UiCommand>& commands, FrameBuffer& target);
    void paint(const UiCommand& command, FrameBuffer& target);

private:
    void fill(const UiCommand& c, FrameBuffer& target);
    void frame(const UiCommand& c, FrameBuffer& target);
    void text(const UiCommand& c, FrameBuffer& target);
    void wheel(const UiCommand& c, FrameBuffer& target);

    FontCache& fonts_;
};

}  // namespace wh
