// The settings panel's line for the 3D view: its share and its pixels once a
// frame was drawn, the share alone before (and headless, where none is).

#include <gtest/gtest.h>

#include "game/frontend/ViewResolutionLabel.h"
#include "platform/graphics.h"

namespace wh::test {
namespace {

TEST(ViewResolutionLabelTest, SaysTheShareAndThePixelsOfTheView) {
    struct Case {
        ViewResolution view;
        const char* text;
    };
    const Case cases[] = {
        {{75, 960, 540}, "3D 75%  960x540"},
        {{100, 2400, 1080}, "3D 100%  2400x1080"},
        {{55, 0, 0}, "3D 55%"},
    };
    for (const Case& c : cases) EXPECT_EQ(ViewResolutionLabel::textOf(c.view), c.text);
}

}  // namespace
}  // namespace wh::test
