#pragma once
// Draws a row of five-pointed stars into a sketch: the first lit ones filled
// gold, the rest dim, each in a square share of the element whatever its shape.

#include "platform/ui.h"

namespace wh {

struct StarLook {
    Color lit{1.0F, 0.8F, 0.22F, 1.0F};
    Color dim{0.3F, 0.33F, 0.4F, 1.0F};
};

// aspect: the element's width over its height.
void drawStars(Sketch& sketch, int lit, int count, float aspect, const StarLook& look);

}  // namespace wh
