#pragma once
// The user interface of one frame as the renderer's own plain data: drawing
// commands in screen pixels, in drawing order (later ones on top).

#include <memory>
#include <string>
#include <vector>

#include "engine/render/ScreenRect.h"
#include "platform/math.h"
#include "platform/ui.h"

namespace wh {

struct UiCommand {
    enum class Kind {
        Fill,      // rect filled with color, cut by fill amount and method
        Frame,     // outline of rect, thickness pixels
        Text,      // text centred in rect (wrapped to its width)
        Wheel,     // the steering wheel, picture drawn in rect turned by turn
        Line,      // from points[0] to points[1], thickness pixels across
        Shape,     // convex shape with corners points, filled with color
        Backdrop,  // backdrop's strokes as one picture on the corners points (its bottom left, bottom
                   // right, top right, top left), cut at rect; thickness: screen pixels per reference pixel
    };
    Kind kind = Kind::Fill;
    ScreenRect rect;
    Color color;
    std::string picture;  // a Fill drawn from this picture of the content, tinted by color
    float fill = 1.0F;
    ImageFill fillMethod = ImageFill::Horizontal;
    float thickness = 2.0F;
    std::string text;
    float fontPixels = 24.0F;
    float leastPixels = 0.0F;  // Text grown by the text scale: may shrink to this to fit rect; 0: never
    float turn = 0.0F;         // -1 .. 1
    std::vector<Vec2> points;  // screen pixels
    std::shared_ptr<const std::vector<Sketch::Stroke>> backdrop;
};

using InterfaceList = std::vector<UiCommand>;

}  // namespace wh
