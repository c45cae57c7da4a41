// Placing user-interface rectangles by anchors and reference-pixel offsets on
// screens of any size and aspect, and a button drawn where its layout says.

#include <gtest/gtest.h>

#include "engine/window/ScreenInput.h"
#include "engine/window/UiLayout.h"
#include "engine/window/WindowRig.h"

namespace wh::test {
namespace {

struct PlaceCase {
    const char* name;
    Vec2 anchorMin, anchorMax, offsetMin, offsetMax;
    int width, height;
    ScreenRect expected;
};

TEST(UiLayoutTest, PlacesByAnchorsAndScaledOffsets) {
    const PlaceCase cases[] = {
        {"centre, reference screen", {0.5F, 0.5F}, {0.5F, 0.5F}, {-50, -20}, {50, 20}, 1280, 720, {590, 340, 100, 40}},
        {"bottom right, reference screen", {1, 0}, {1, 0}, {-260, 30}, {-40, 110}, 1280, 720, {1020, 610, 220, 80}},
        {"bottom right, half size", {1, 0}, {1, 0}, {-260, 30}, {-40, 110}, 640, 360, {510, 305, 110, 40}},
        {"top left, wide screen keeps its pixels", {0, 1}, {0, 1}, {20, -60}, {320, -30}, 2560, 720, {20, 30, 300, 30}},
        {"stretched with margins, wide", {0, 0}, {1, 1}, {10, 10}, {-10, -10}, 1920, 720, {10, 10, 1900, 700}},
        {"centre, tall screen scales by width",
         {0.5F, 0.5F},
         {0.5F, 0.5F},
         {-64, -32},
         {64, 32},
         720,
         1280,
         {324, 622, 72, 36}},
        {"inverted offsets give an empty rectangle",
         {0.5F, 0.5F},
         {0.5F, 0.5F},
         {50, 20},
         {-50, -20},
         1280,
         720,
         {690, 380, 0, 0}},
    };
    for (const PlaceCase& c : cases) {
        UiRect r;
        r.anchorMin = c.anchorMin;
        r.anchorMax = c.anchorMax;
        r.offsetMin = c.offsetMin;
        r.offsetMax = c.offsetMax;
        const ScreenRect screen{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)};
        const ScreenRect got = UiLayout::place(r, screen, UiLayout::scaleFor(c.width, c.height));
        EXPECT_NEAR(got.x, c.expected.x, 0.01F) << c.name;
        EXPECT_NEAR(got.y, c.expected.y, 0.01F) << c.name;
        EXPECT_NEAR(got.w, c.expected.w, 0.01F) << c.name;
        EXPECT_NEAR(got.h, c.expected.h, 0.01F) << c.name;
    }
}

constexpr const char* kNestedButton = R"({ "objects": [ { "name": "Canvas", "children": [
  { "name": "Panel", "components": [
      { "type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "offsetMin": [-400, 20], "offsetMax": [-20, 220] } ],
    "children": [
      { "name": "Play", "components": [
          { "type": "UiRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "offsetMin": [20, -100], "offsetMax": [220, -20] },
          { "type": "Image", "color": [0.9, 0.1, 0.1, 1] }, { "type": "Button" } ] } ] } ] } ] })";

// The button sits in the top-left corner of a panel in the bottom-right
// corner of the screen: 20..220 across and 20..100 down inside the panel.
TEST(UiLayoutTest, SafeAreaHoldsElementsWhileBarsReachTheEdges) {
    // A 2400x1080 phone with a cut-out on each side.
    const Placement screen = UiLayout::screen(2400, 1080, Insets{110.0F, 0.0F, 110.0F, 0.0F});
    EXPECT_FLOAT_EQ(screen.area.x, 110.0F);
    EXPECT_FLOAT_EQ(screen.area.w, 2180.0F);
    UiRect bar;  // across the top, 75 high
    bar.anchorMin = {0.0F, 1.0F};
    bar.anchorMax = {1.0F, 1.0F};
    bar.offsetMin = {0.0F, -75.0F};
    bar.offsetMax = {0.0F, 0.0F};
    const Placement b = UiLayout::place(bar, screen, 1.5F);
    EXPECT_FLOAT_EQ(b.drawn.x, 0.0F) << "the bar is drawn under the cut-out";
    EXPECT_FLOAT_EQ(b.drawn.w, 2400.0F);
    EXPECT_FLOAT_EQ(b.area.x, 110.0F) << "what it holds is not";
    EXPECT_FLOAT_EQ(b.drawn.h, 112.5F);
    UiRect corner;  // a button in the top left corner
    corner.anchorMin = corner.anchorMax = {0.0F, 1.0F};
    corner.offsetMin = {10.0F, -60.0F};
    corner.offsetMax = {110.0F, -10.0F};
    const Placement c = UiLayout::place(corner, b, 1.5F);
    EXPECT_FLOAT_EQ(c.drawn.x, 125.0F);
    EXPECT_FLOAT_EQ(c.drawn.y, 15.0F);
    // Banners stand at their anchors inside the safe area.
    const ScreenRect top = UiLayout::banner(320, 50, AdAnchor::Top, screen.area, 1.5F);
    EXPECT_FLOAT_EQ(top.x, 1200.0F - 240.0F);
    EXPECT_FLOAT_EQ(top.y, 0.0F);
    const ScreenRect box = UiLayout::banner(300, 250, AdAnchor::BottomLeft, screen.area, 1.5F);
    EXPECT_FLOAT_EQ(box.x, 110.0F);
    EXPECT_FLOAT_EQ(box.bottom(), 1080.0F);
}

TEST(UiLayoutTest, DensityKeepsTheUiPhoneSizedOnBigTablets) {
    struct Case {
        int width, height;
        float dpi, expected;
    } const cases[] = {
        {1280, 720, 0.0F, 1.0F},      // the reference screen
        {2400, 1080, 0.0F, 1.5F},     // density unknown: the reference screen fits
        {2400, 1080, 400.0F, 1.5F},   // a phone: fitting is smaller than the density allows
        {2048, 1536, 264.0F, 1.32F},  // a tablet: buttons as big as on a phone, more room around them
        {1920, 1080, 96.0F, 1.0F},    // a coarse monitor: never below the reference size
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(UiLayout::scaleFor(c.width, c.height, c.dpi), c.expected, 1e-4F)
            << c.width << "x" << c.height << " at " << c.dpi << " dpi";
    }
}

TEST(UiLayoutTest, FreeSpotAvoidsWhatIsTaken) {
    const ScreenRect area{0.0F, 0.0F, 1280.0F, 720.0F};
    EXPECT_FLOAT_EQ(UiLayout::freeSpot(400.0F, 30.0F, area, {}).x, 0.0F);
    const std::vector<ScreenRect> corners = {{0, 0, 200, 80}, {1100, 0, 180, 80}, {0, 650, 300, 70}};
    const ScreenRect r = UiLayout::freeSpot(400.0F, 30.0F, area, corners);
    EXPECT_FLOAT_EQ(r.x, 880.0F) << "the bottom right corner is the first free one";
    EXPECT_FLOAT_EQ(r.y, 690.0F);
}

TEST(UiLayoutTest, ButtonIsDrawnWhereItsLayoutSaysOnEveryScreen) {
    WindowRig rig(kNestedButton);
    const Color red{0.9F, 0.1F, 0.1F, 1.0F};
    for (const auto& [w, h] : {std::pair{1280, 720}, {800, 600}, {1920, 1080}, {600, 900}}) {
        rig.draw(w, h);
        const float s = UiLayout::scaleFor(w, h);
        const float panelLeft = static_cast<float>(w) - 400.0F * s;
        const float panelTop = static_cast<float>(h) - 220.0F * s;
        const ScreenRect button{panelLeft + 20.0F * s, panelTop + 20.0F * s, 200.0F * s, 80.0F * s};
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        EXPECT_TRUE(near(rig.pixel(button.centre().x, button.centre().y), red)) << size;
        EXPECT_TRUE(near(rig.pixel(button.x + 2, button.y + 2), red)) << size;
        EXPECT_TRUE(near(rig.pixel(button.right() - 3, button.bottom() - 3), red)) << size;
        EXPECT_TRUE(near(rig.pixel(button.x - 3, button.centre().y), kNoCamera)) << size;
        EXPECT_TRUE(near(rig.pixel(button.centre().x, button.bottom() + 3), kNoCamera)) << size;
        // The pointer finds it in the same place.
        const HitTarget* hit = ScreenInput::hit(rig.shown(), button.centre());
        ASSERT_NE(hit, nullptr) << size;
        EXPECT_EQ(hit->kind, HitTarget::Kind::Button) << size;
    }
}

}  // namespace
}  // namespace wh::test
