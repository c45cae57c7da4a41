// Pixels of small screens: labels, image fills, button looks, sketches, the
// on-screen driving controls of each control type, the 3D view with its camera
// and materials, banners and overlays of the local ad network, the consent dialog.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <numbers>

#include "engine/render/ModelLibrary.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/sdk/LocalConsent.h"
#include "engine/sdk/LocalOverlays.h"
#include "engine/store/Store.h"
#include "engine/window/ScreenInput.h"
#include "engine/window/UiLayout.h"
#include "engine/window/WindowRig.h"
#include "platform/ghosts.h"
#include "platform/tween.h"

namespace wh::test {
namespace {

// The rectangle in pixels of an element laid out around the middle of the 1280 by 720 screen.
// Offsets of 300 and 40 either way make centred(600, 80), which spans 340 to 940 across and 320 to
// 400 down.
ScreenRect centred(float w, float h) { return {640.0F - w * 0.5F, 360.0F - h * 0.5F, w, h}; }

TEST(DrawingTest, LabelTextFillsItsRegionOnly) {
    WindowRig rig(R"({ "objects": [ { "name": "Title", "components": [
        { "type": "UiRect", "offsetMin": [-300, -40], "offsetMax": [300, 40] },
        { "type": "Label", "text": "Wheelhouse", "fontSize": 48, "color": [1, 1, 0, 1] } ] } ] })");
    // Without a usable font no text would be drawn, and the checks for ink outside the label would
    // then pass without proving a thing.
    ASSERT_TRUE(rig.renderer().renderer().glyphs().usable());
    rig.draw();
    const ScreenRect label = centred(600, 80);
    EXPECT_GT(rig.countUnlike(label, kNoCamera), 500) << "no text drawn";
    // The strips above and below run the full width of the screen, so text that spills out
    // sideways as well as up or down is caught there.
    EXPECT_EQ(rig.countUnlike({0, 0, 1280, label.y - 1}, kNoCamera), 0) << "ink above the label";
    EXPECT_EQ(rig.countUnlike({0, label.bottom() + 1, 1280, 720}, kNoCamera), 0) << "ink below the label";

    // Empty text draws nothing; a changed text draws again.
    rig.find("/Title").find<Label>()->text = "";
    rig.draw();
    EXPECT_EQ(rig.countUnlike(label, kNoCamera), 0);
}

TEST(DrawingTest, ImagesShowTheirFillColourAndDrawnFlag) {
    WindowRig rig(R"({ "objects": [ { "name": "Bar", "components": [
        { "type": "UiRect", "anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "offsetMin": [0, -20], "offsetMax": [0, 20] },
        { "type": "Image", "color": [0.2, 0.8, 0.3, 1], "fillAmount": 0.25 } ] } ] })");
    const Color green{0.2F, 0.8F, 0.3F, 1.0F};
    rig.draw();
    EXPECT_TRUE(near(rig.pixel(100, 360), green));
    // The bar is as wide as the screen, so a fill of 0.25 ends at 1280 / 4 = 320. The samples at
    // 310 and 330 lie ten pixels to either side of that edge.
    EXPECT_TRUE(near(rig.pixel(310, 360), green));
    EXPECT_TRUE(near(rig.pixel(330, 360), kNoCamera)) << "beyond a quarter";
    auto* image = rig.find("/Bar").find<Image>();
    image->setFillAmount(1.0F);
    image->color = Color{0.1F, 0.2F, 0.9F, 1.0F};
    rig.draw();
    EXPECT_TRUE(near(rig.pixel(1200, 360), image->color));
    // The flag hides the image while the component, its colour and its full fill all stay as they
    // were.
    image->drawn = false;
    rig.draw();
    EXPECT_TRUE(near(rig.pixel(640, 360), kNoCamera));
}

// A sketch draws in its element's square: lines are cut at the element's
// edges, wherever their ends lie, and shapes are filled.
TEST(DrawingTest, SketchLinesStopAtTheElementEdgeAndShapesFill) {
    WindowRig rig(R"({ "objects": [ { "name": "Map", "components": [
        { "type": "UiRect", "offsetMin": [-100, -100], "offsetMax": [100, 100] },
        { "type": "Sketch" } ] } ] })");
    auto* sketch = rig.find("/Map").find<Sketch>();
    const Color red{0.9F, 0.1F, 0.1F, 1.0F};
    const Color blue{0.1F, 0.2F, 0.9F, 1.0F};
    Sketch::Stroke across;
    // Points are given in fractions of the element with y upward, so 0.75 lies 50 pixels below the
    // top of a square of 200. Both ends are outside 0 to 1, which leaves the cutting to the
    // drawing.
    across.points = {{-2.0F, 0.75F}, {3.0F, 0.75F}};  // far past both sides, a quarter below the top
    across.color = red;
    across.width = 10.0F;
    Sketch::Stroke tri;
    // The samples below follow from these corners. The one inside is at (0.5, 0.2), where the
    // shape reaches from 0.275 to 0.725 across, and the one outside is at (0.15, 0.4).
    tri.points = {{0.2F, 0.1F}, {0.8F, 0.1F}, {0.5F, 0.5F}};
    tri.color = blue;
    tri.filled = true;
    sketch->strokes = {across, tri};
    rig.draw();
    const ScreenRect map = centred(200, 200);
    const float row = map.y + 50.0F;
    EXPECT_TRUE(near(rig.pixel(map.x + 3, row), red)) << "reaches the left edge";
    EXPECT_TRUE(near(rig.pixel(map.right() - 3, row), red)) << "reaches the right edge";
    EXPECT_TRUE(near(rig.pixel(map.x - 3, row), kNoCamera)) << "cut at the left edge";
    EXPECT_TRUE(near(rig.pixel(map.right() + 3, row), kNoCamera)) << "cut at the right edge";
    // A stroke ten pixels wide reaches five to either side of its line, so eight pixels below must
    // be bare.
    EXPECT_TRUE(near(rig.pixel(640, row + 8), kNoCamera)) << "ten pixels thick";
    EXPECT_TRUE(near(rig.pixel(640, map.bottom() - 40), blue)) << "inside the shape";
    EXPECT_TRUE(near(rig.pixel(map.x + 30, map.y + 120), kNoCamera)) << "outside the shape";
    EXPECT_EQ(rig.countUnlike({0, 0, 1280, map.y - 1}, kNoCamera), 0) << "ink above the element";
}

// A backdrop is drawn from its picture, turned and placed as it says and cut
// at the element's edges; strokes put in its place show at once.
TEST(DrawingTest, SketchBackdropIsItsPictureTurnedAndCutAtTheElementEdge) {
    WindowRig rig(R"({ "objects": [ { "name": "Map", "components": [
        { "type": "UiRect", "offsetMin": [-100, -100], "offsetMax": [100, 100] },
        { "type": "Sketch" } ] } ] })");
    auto* sketch = rig.find("/Map").find<Sketch>();
    const Color red{0.9F, 0.1F, 0.1F, 1.0F};
    const Color blue{0.1F, 0.2F, 0.9F, 1.0F};
    // Makes a picture of two filled halves side by side. The strokes are shared as const, so a
    // backdrop is changed by putting a new list in its place and not by editing the old one.
    auto halves = [](Color right, Color left) {
        Sketch::Stroke r;
        r.points = {{0.5F, 0.0F}, {1.0F, 0.0F}, {1.0F, 1.0F}, {0.5F, 1.0F}};
        r.color = right;
        r.filled = true;
        Sketch::Stroke l = r;
        l.points = {{0.0F, 0.0F}, {0.5F, 0.0F}, {0.5F, 1.0F}, {0.0F, 1.0F}};
        l.color = left;
        return std::make_shared<const std::vector<Sketch::Stroke>>(std::vector<Sketch::Stroke>{r, l});
    };
    // Twice the element's side, a quarter turn anticlockwise: the picture's right half is the map's top.
    sketch->backdrop.strokes = halves(red, blue);
    sketch->backdrop.side = 2.0F;
    // A quarter turn in radians. The two halves have different colours, so a turn the wrong way
    // would swap the top and bottom samples below.
    sketch->backdrop.turn = 0.5F * std::numbers::pi_v<float>;
    rig.draw();
    const ScreenRect map = centred(200, 200);
    EXPECT_TRUE(near(rig.pixel(map.x + 5, map.y + 5), red)) << "the top left corner";
    EXPECT_TRUE(near(rig.pixel(map.right() - 5, map.y + 50), red)) << "the top right";
    EXPECT_TRUE(near(rig.pixel(map.x + 5, map.bottom() - 5), blue)) << "the bottom left corner";
    // At twice the element's side the picture would spill over if it were not cut, so these strips
    // beyond the edges have to stay empty.
    EXPECT_EQ(rig.countUnlike({0, 0, 1280, map.y - 1}, kNoCamera), 0) << "picture above the element";
    EXPECT_EQ(rig.countUnlike({0, map.y, map.x - 1, map.h}, kNoCamera), 0) << "picture left of the element";

    const Color green{0.1F, 0.8F, 0.2F, 1.0F};
    // A new list with the side and the turn unchanged: a drawing kept from the old strokes would
    // still show red here.
    sketch->backdrop.strokes = halves(green, green);
    rig.draw();
    EXPECT_TRUE(near(rig.pixel(map.x + 5, map.y + 5), green)) << "the replaced strokes";
}

TEST(DrawingTest, TweenPunchesAndFadesItsElementWhilePlaying) {
    WindowRig rig(R"({ "objects": [ { "name": "Popup", "components": [
        { "type": "UiRect", "offsetMin": [-100, -20], "offsetMax": [100, 20] },
        { "type": "Image", "color": [1, 1, 1, 1] }, { "type": "Tween", "duration": 1.0, "punch": 0.5 } ],
        "children": [ { "name": "Text", "components": [
            { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [10, 0], "offsetMax": [-10, 0] },
            { "type": "Label", "text": "+50", "fontSize": 20 } ] } ] } ] })");
    // Draws first and then looks up the fill, so calling it brings the shown commands up to date.
    auto fillOf = [&]() -> UiCommand {
        rig.draw();
        for (const UiCommand& c : rig.shown().ui) {
            if (c.kind == UiCommand::Kind::Fill) return c;
        }
        // An empty command makes the expectations fail on its values, with no missing pointer to
        // follow.
        return {};
    };
    // Unlike fillOf this does not draw. It reads the commands of the last drawing, so fillOf must
    // be called before it.
    auto textOf = [&]() -> UiCommand {
        for (const UiCommand& c : rig.shown().ui) {
            if (c.kind == UiCommand::Kind::Text) return c;
        }
        return {};
    };
    EXPECT_FLOAT_EQ(fillOf().rect.w, 200.0F) << "never started: drawn as laid out";
    rig.find("/Popup").find<Tween>()->restart();
    // Half of the one-second duration, where the punch of 0.5 gives a scale of 1.5: the width goes
    // from 200 to 300 and the opacity stands at one half.
    rig.engine().frame(0.5F);
    const UiCommand mid = fillOf();
    EXPECT_NEAR(mid.rect.w, 300.0F, 1.0F) << "half way: the punch at its height";
    EXPECT_NEAR(mid.rect.centre().x, 640.0F, 0.5F) << "grown about its centre";
    EXPECT_NEAR(mid.color.a, 0.5F, 0.02F);
    // The text is 200 less two margins of 10, so 180 wide, and 180 times 1.5 is 270. Scaling only
    // the parent and keeping the margins would give 280.
    EXPECT_NEAR(textOf().rect.w, 270.0F, 1.0F) << "children grow with it, margins too";
    EXPECT_NEAR(textOf().fontPixels, 30.0F, 0.5F);
    EXPECT_NEAR(textOf().color.a, 0.5F, 0.02F);
    // Together with the first half second this makes 1.1 s, past the end of the tween, so size and
    // opacity must be exactly as laid out.
    rig.engine().frame(0.6F);
    const UiCommand done = fillOf();
    EXPECT_FLOAT_EQ(done.rect.w, 200.0F);
    EXPECT_FLOAT_EQ(done.color.a, 1.0F);
}

// The two buttons cover 340 to 540 and 740 to 940 across, both 320 to 400 down. The points (440,
// 360) and (840, 360) used in the tests are their centres.
constexpr const char* kTwoButtons = R"({ "objects": [
  { "name": "On", "components": [ { "type": "UiRect", "offsetMin": [-300, -40], "offsetMax": [-100, 40] },
      { "type": "Image", "color": [1, 1, 1, 1] }, { "type": "Button" } ] },
  { "name": "Off", "components": [ { "type": "UiRect", "offsetMin": [100, -40], "offsetMax": [300, 40] },
      { "type": "Image", "color": [1, 1, 1, 1] }, { "type": "Button", "interactable": false } ] } ] })";

TEST(DrawingTest, PressedAndDisabledButtonsLookDifferent) {
    WindowRig rig(kTwoButtons);
    rig.draw();
    const Color up = rig.pixel(440, 360);
    const Color disabled = rig.pixel(840, 360);
    EXPECT_TRUE(near(up, Color{1, 1, 1, 1}));
    EXPECT_LT(disabled.r, 0.8F) << "a button that cannot be used is dimmed";
    // Only the look is set, so no pointer or click is involved in this drawing.
    rig.find("/On").find<Button>()->pressedLook = true;
    rig.draw();
    const Color pressed = rig.pixel(440, 360);
    EXPECT_LT(pressed.r, 0.9F);
    // A lower bound as well, because a pressed button should be shaded and not go black.
    EXPECT_GT(pressed.r, 0.3F);
}

// Anchors and offsets count from the bottom with y upward. Left, 40 to 160 up, therefore lies 560
// to 680 down on a screen 720 high. Gas has no Image, so the drawing has to supply its look.
constexpr const char* kDrivingControls = R"({ "objects": [ { "name": "CarCanvas", "children": [
  { "name": "Left", "components": [ { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0],
      "offsetMin": [40, 40], "offsetMax": [160, 160] }, { "type": "OnScreenButton", "control": "left" },
      { "type": "Image", "color": [0.1, 0.9, 0.1, 1] } ] },
  { "name": "Right", "components": [ { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0],
      "offsetMin": [180, 40], "offsetMax": [300, 160] }, { "type": "OnScreenButton", "control": "right" },
      { "type": "Image", "color": [0.1, 0.9, 0.1, 1] } ] },
  { "name": "Gas", "components": [ { "type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0],
      "offsetMin": [-160, 40], "offsetMax": [-40, 160] }, { "type": "OnScreenButton", "control": "gas" } ] } ] } ] })";

TEST(DrawingTest, SteeringWheelReplacesLeftAndRightWhenThatControlTypeIsSet) {
    WindowRig rig(kDrivingControls);
    // The wheel's pictures are the engine's own, not the test scene's.
    const std::filesystem::path pictures = rig.engine().contentDir() / "pictures";
    // The pictures are copied into the rig's own content folder before the first drawing, so they
    // are there when the wheel is needed.
    std::filesystem::create_directories(pictures);
    for (const char* name : {"control-wheel.png", "control-wheel-held.png"}) {
        std::filesystem::copy_file(std::filesystem::path(WH_SOURCE_CONTENT_DIR) / "pictures" / name, pictures / name);
    }
    const Color green{0.1F, 0.9F, 0.1F, 1.0F};
    const Vec2 leftCentre{100, 620};
    const Vec2 gasCentre{1180, 620};

    // The button type is drawn first to show that the left button is visible at this point.
    // Without that, finding no green later would prove little.
    rig.engine().runtime().vehicles().setControlType(ControlType::Buttons);
    rig.draw();
    EXPECT_FALSE(rig.shown().wheelShown);
    EXPECT_TRUE(near(rig.pixel(leftCentre.x, leftCentre.y), green));
    const Color gasLook = rig.pixel(gasCentre.x + 30, gasCentre.y + 30);
    // The tolerance is narrow so that even a faint look counts as drawn.
    EXPECT_FALSE(near(gasLook, kNoCamera, 0.01F)) << "a control without an image gets a look of its own";

    rig.engine().runtime().vehicles().setControlType(ControlType::SteeringWheel);
    rig.draw();
    ASSERT_TRUE(rig.shown().wheelShown);
    const ScreenRect wheel = rig.shown().wheelRect;
    // Where the two controls stood (40..300 across, 560..680 down), moved up
    // just enough to stay on the screen.
    EXPECT_NEAR(wheel.centre().x, 170.0F, 1.0F);
    EXPECT_GT(wheel.centre().y, 560.0F);
    EXPECT_NEAR(wheel.bottom(), 720.0F, 1.0F);
    // Light on a dark ground like asphalt, edged in dark for a light one.
    const Color rim = rig.pixel(wheel.centre().x + wheel.w * 0.44F, wheel.centre().y);
    EXPECT_GT(rim.r + rim.g + rim.b, 2.4F) << describe(rim);
    const Color edge = rig.pixel(wheel.centre().x + wheel.w * 0.495F, wheel.centre().y);
    EXPECT_LT(edge.r + edge.g + edge.b, 0.5F) << describe(edge);
    int greenLeft = 0;
    // A grid of four-pixel spacing over the area of both buttons is fine enough to find a button
    // showing beside or through the wheel, at a fraction of the samples.
    for (int y = 560; y < 680; y += 4) {
        for (int x = 40; x < 300; x += 4)
            greenLeft += near(rig.pixel(static_cast<float>(x), static_cast<float>(y)), green) ? 1 : 0;
    }
    EXPECT_EQ(greenLeft, 0) << "the left and right buttons are not drawn under the wheel";
    EXPECT_FALSE(near(rig.pixel(gasCentre.x + 30, gasCentre.y + 30), kNoCamera, 0.01F)) << "gas stays";
    // The press is looked up in the same drawing that was checked for pixels, so what is seen and
    // what is touched must agree.
    const HitTarget* hit = ScreenInput::hit(rig.shown(), {wheel.centre().x, wheel.y + 4});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->kind, HitTarget::Kind::Wheel);
}

// Gas names a picture for being held and Brake does not, so one scene covers both ways of showing
// a press.
constexpr const char* kPictureControls = R"({ "objects": [ { "name": "CarCanvas", "children": [
  { "name": "Gas", "components": [ { "type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0],
      "offsetMin": [-160, 40], "offsetMax": [-40, 200] }, { "type": "OnScreenButton", "control": "gas" },
      { "type": "Image", "picture": "control-gas", "heldPicture": "control-gas-held" } ] },
  { "name": "Brake", "components": [ { "type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0],
      "offsetMin": [-300, 40], "offsetMax": [-180, 140] }, { "type": "OnScreenButton", "control": "brake" },
      { "type": "Image", "picture": "control-brake" } ] } ] } ] })";

// A held control shows its held picture a little larger, or as large with
// reduced motion; where a press lands stays its own rectangle either way; a
// control without a held picture is shaded instead.
TEST(DrawingTest, HeldControlsShowTheirHeldPicture) {
    WindowRig rig(kPictureControls);
    // Matching by prefix lets the same search find "control-gas" at rest and "control-gas-held"
    // when pressed. The pointer leads into the shown commands, so fetch it again after each
    // drawing.
    auto command = [&](const std::string& picturePrefix) -> const UiCommand* {
        for (const UiCommand& c : rig.shown().ui) {
            if (c.picture.rfind(picturePrefix, 0) == 0) return &c;
        }
        return nullptr;
    };
    rig.draw();
    ASSERT_NE(command("control-gas"), nullptr);
    // Rectangle and colour are copied because the next drawing replaces the commands that they are
    // compared with.
    const ScreenRect idle = command("control-gas")->rect;
    const Color brakeIdle = command("control-brake")->color;
    EXPECT_EQ(command("control-gas")->picture, "control-gas");

    rig.find("/CarCanvas/Gas").find<OnScreenButton>()->setPressed(true);
    rig.find("/CarCanvas/Brake").find<OnScreenButton>()->setPressed(true);
    rig.draw();
    const UiCommand* held = command("control-gas");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->picture, "control-gas-held");
    EXPECT_GT(held->rect.w, idle.w);
    EXPECT_GT(held->rect.h, idle.h);
    EXPECT_NEAR(held->rect.centre().x, idle.centre().x, 0.5F);
    EXPECT_NEAR(held->rect.centre().y, idle.centre().y, 0.5F);
    EXPECT_LT(command("control-brake")->color.r, brakeIdle.r) << "no held picture: shaded";
    // Two pixels outside and two inside the resting edge pin down the press area. Outside, hitting
    // nothing or hitting something other than a control are both right.
    const HitTarget* outside = ScreenInput::hit(rig.shown(), {idle.x - 2.0F, idle.centre().y});
    EXPECT_TRUE(outside == nullptr || outside->kind != HitTarget::Kind::Control) << "the press area did not grow";
    const HitTarget* inside = ScreenInput::hit(rig.shown(), {idle.x + 2.0F, idle.y + 2.0F});
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->kind, HitTarget::Kind::Control);

    // The same key that stills the vehicle camera's lens also stops the held picture from growing.
    // The picture itself still changes, so the press stays visible.
    rig.engine().store().setInt(VehicleCamera::kReducedMotionKey, 1);
    rig.draw();
    ASSERT_NE(command("control-gas"), nullptr);
    EXPECT_EQ(command("control-gas")->picture, "control-gas-held");
    EXPECT_NEAR(command("control-gas")->rect.w, idle.w, 0.01F);
    EXPECT_NEAR(command("control-gas")->rect.h, idle.h, 0.01F);
}

// A camera at the origin looking along +z, and whatever the test adds.
class ViewTest : public ::testing::Test {
protected:
    // Runs before each test of the fixture, on a window rig that is new each time. The black
    // background keeps the colour checks clear of the camera's own colour.
    void SetUp() override {
        auto& cam = rig.engine().object("Camera");
        camera = &cam.addComponent<Camera>();
        camera->background = Color{0.0F, 0.0F, 0.0F, 1.0F};
        // Objects built by hand are refreshed in the tree here and in box, as the tests go on to
        // draw without running a frame themselves.
        rig.engine().engine().tree().refresh(cam);
    }
    // Returns the shape so that a test can go on to change it, for example to give it a material.
    Shape& box(const std::string& name, Vec3 at, Color color, Vec3 size = Vec3(1.0F)) {
        auto& o = rig.engine().object(name);
        o.transform().setPosition(at);
        auto& s = o.addComponent<Shape>();
        s.color = color;
        s.size = size;
        rig.engine().engine().tree().refresh(o);
        return s;
    }
    WindowRig rig;
    Camera* camera = nullptr;
};

// The limits are well below the 0.9 red and a little above the 0.05 of the boxes' colours, because
// light and reflection change what reaches the screen.
bool reddish(const Color& c) { return c.r > 0.3F && c.g < 0.15F && c.b < 0.15F; }

TEST_F(ViewTest, ShapeInFrontIsDrawnWithItsMaterialColour) {
    Shape& s = box("Box", {0, 0, 5}, {0.9F, 0.05F, 0.05F, 1.0F});
    rig.draw(320, 180);
    EXPECT_TRUE(reddish(rig.pixel(160, 90))) << describe(rig.pixel(160, 90));
    EXPECT_FALSE(reddish(rig.pixel(10, 10))) << "the sky around it";

    // A shared paint material overrides the part's own colour.
    auto paint = std::make_shared<Material>(Material{"Paint", {0.05F, 0.05F, 0.9F, 1.0F}});
    s.material = paint;
    rig.draw(320, 180);
    Color c = rig.pixel(160, 90);
    EXPECT_GT(c.b, 0.3F);
    EXPECT_LT(c.r, 0.15F);
    paint->color = Color{0.05F, 0.9F, 0.05F, 1.0F};
    rig.draw(320, 180);
    c = rig.pixel(160, 90);
    EXPECT_GT(c.g, 0.3F) << "a repainted material shows at once";
}

TEST_F(ViewTest, NearerShapeHidesFartherOneWhateverTheOrder) {
    // Seen from the origin, the far box's front is 2 / 8 = 0.25 wide to each side per metre and
    // the near one's 0.5 / 3.5, about 0.14. The far box therefore shows all around the near one,
    // which covers the middle.
    box("Far", {0, 0, 10}, {0.9F, 0.05F, 0.05F, 1.0F}, Vec3(4.0F));
    box("Near", {0, 0, 4}, {0.05F, 0.05F, 0.9F, 1.0F});
    rig.draw(320, 180);
    Color c = rig.pixel(160, 90);
    EXPECT_GT(c.b, 0.3F) << describe(c);
    EXPECT_TRUE(reddish(rig.pixel(160 + 32, 90))) << "the far box shows beside the near one";
}

// A ghost draws its source's parts once more at its own pose, in its colour,
// with what stands behind it showing through; the source, switched off,
// stays undrawn where it stands.
TEST_F(ViewTest, AGhostDrawsItsSourceSeeThroughAtItsPose) {
    box("Wall", {0, 0, 12}, {0.9F, 0.05F, 0.05F, 1.0F}, {20.0F, 20.0F, 0.5F});
    auto& car = rig.engine().object("Car");
    // The source stands far off to the side, so anything blue in the middle of the view must come
    // from the ghost's own pose.
    car.transform().setPosition({30.0F, 0.0F, 5.0F});
    auto& body = rig.engine().object("Body", &car);
    body.transform().setLocalPosition({0.0F, 0.5F, 0.0F});
    body.addComponent<Shape>().size = {2.0F, 1.0F, 1.0F};
    // Switched off before the first drawing, as the ghost has to copy parts that are not
    // themselves being drawn.
    car.setActive(false);
    auto& g = rig.engine().object("Ghost");
    auto& ghost = g.addComponent<GhostModel>();
    ghost.color = {0.1F, 0.3F, 1.0F, 0.5F};
    rig.engine().engine().tree().refresh(g);

    rig.draw(320, 180);
    EXPECT_TRUE(reddish(rig.pixel(160, 80))) << "no source, no ghost: " << describe(rig.pixel(160, 80));
    ghost.source = car.handle();
    // The body sits 0.5 above its car, so a pose 0.5 below the axis puts the ghost's body exactly
    // in the middle of the view.
    ghost.pose = {{0.0F, -0.5F, 5.0F}, identityRotation()};
    rig.draw(320, 180);
    const Color c = rig.pixel(160, 80);
    EXPECT_GT(c.b, 0.3F) << "the ghost's colour: " << describe(c);
    EXPECT_GT(c.r, 0.2F) << "the wall shows through the ghost: " << describe(c);
    EXPECT_TRUE(reddish(rig.pixel(60, 80))) << "the ghost is the source's size";
    // The two are the wall and the ghost's single part. A third would be the source itself.
    EXPECT_EQ(rig.shown().scene.shapes.size(), 2U) << "the switched-off source itself is not drawn";
}

TEST_F(ViewTest, ShapesBehindOrAcrossTheCameraAreClippedNotDrawnWrong) {
    box("Behind", {0, 0, -5}, {0.9F, 0.05F, 0.05F, 1.0F});
    rig.draw(320, 180);
    // The count shows that the box was dropped altogether, which the pixel check alone could not
    // tell from a box drawn elsewhere.
    EXPECT_EQ(rig.renderer().renderer().stats().shapesDrawn, 0);
    EXPECT_FALSE(reddish(rig.pixel(160, 90)));

    // A long wall that starts behind the camera and runs ahead of it, to the right.
    box("Wall", {2, 0, 0}, {0.9F, 0.05F, 0.05F, 1.0F}, {0.5F, 3.0F, 40.0F});
    rig.draw(320, 180);
    EXPECT_TRUE(reddish(rig.pixel(300, 90))) << describe(rig.pixel(300, 90));
    EXPECT_FALSE(reddish(rig.pixel(20, 90)));
}

// A ground far larger than the view, just under the camera: its faces clip to
// corners millions of pixels away, and every pixel below the horizon must
// still be ground, neither missing nor faded into the haze.
TEST_F(ViewTest, AGroundMuchLargerThanTheViewCoversEverythingBelowTheHorizon) {
    const Color green{0.1F, 0.6F, 0.1F, 1.0F};
    // Centred at -1.5 and 1 thick, the ground has its top one metre below the camera and reaches
    // 800 m in each direction.
    box("Ground", {0, -1.5F, 0}, green, {1600.0F, 1.0F, 1600.0F});
    rig.draw(320, 180);
    // The camera looks level, so the horizon is at row 90. The rows sampled run from 120 nearly to
    // the bottom and the columns from edge to edge, so a missing triangle shows up wherever it
    // lies.
    for (float x : {5.0F, 80.0F, 160.0F, 240.0F, 315.0F}) {
        for (float y : {120.0F, 150.0F, 175.0F}) {
            const Color c = rig.pixel(x, y);
            EXPECT_TRUE(c.g > 0.25F && c.r < 0.2F && c.b < 0.2F) << x << "," << y << ": " << describe(c);
        }
    }
}

TEST_F(ViewTest, OneLightShadesTopBrighterThanSides) {
    auto& camObject = camera->object();
    camObject.transform().setPosition({0, 4, -4});
    // From above and in front, both the top face at y = 1 and the front face at z = 1 are in view,
    // one above the other in the middle column.
    camObject.transform().lookAt({0, 0, 2});
    box("Box", {0, 0, 2}, {0.9F, 0.0F, 0.0F, 1.0F}, Vec3(2.0F));
    rig.draw(320, 180);
    // Down the middle column, past the grey sky: the top face, then the front
    // (red, with a trace of the sky's reflection), away from the smoothed edges.
    std::vector<int> red;
    for (int y = 0; y < 180; ++y) {
        const Color c = rig.pixel(160, static_cast<float>(y));
        // Green is compared with red and not with a fixed limit, so the grey sky drops out while
        // both the bright and the dim face count.
        if (c.r > 0.1F && c.g < 0.25F * c.r) red.push_back(y);
    }
    // Protects front() and back() from an empty list, and leaves enough rows for samples three
    // pixels in from either end to fall on different faces.
    ASSERT_GT(red.size(), 10U);
    const Color top = rig.pixel(160, static_cast<float>(red.front() + 3));
    const Color front = rig.pixel(160, static_cast<float>(red.back() - 3));
    EXPECT_GT(top.r, front.r + 0.1F) << describe(top) << " " << describe(front);
}

// The showroom's framing: the view draws from as far again from the framed
// models' middle as they are larger than the radius its poses were set for;
// a turning stand does not move it, and nothing live to frame leaves it be.
TEST_F(ViewTest, AFittedCameraFramesItsModelsWhateverTheirSizeAndTurn) {
    const std::filesystem::path models = rig.engine().contentDir() / "models";
    // The model is copied into the rig's own content folder, under the path that the component
    // will ask for.
    std::filesystem::create_directories(models / "cars/hatch");
    std::filesystem::copy_file(std::filesystem::path(WH_SOURCE_CONTENT_DIR) / "models/cars/hatch/body.glb",
                               models / "cars/hatch/body.glb");
    auto& stand = rig.engine().object("Stand");
    auto& car = rig.engine().object("Car", &stand);
    car.addComponent<Model>().file = "cars/hatch/body.glb";
    rig.engine().engine().tree().refresh(stand);
    auto& eye = camera->object().transform();
    eye.setPosition({4.0F, 2.0F, -6.0F});
    // The camera is told what to frame but has no radius yet. This first drawing therefore gives
    // the authored position that the cases are measured against.
    camera->fit = stand.handle();
    rig.draw(320, 180);
    const Vec3 authored = rig.shown().scene.cameraPosition;
    EXPECT_EQ(authored, Vec3(4.0F, 2.0F, -6.0F)) << "no radius set: the pose as authored";

    // A library of the test's own reads the model's bounds, so the expected values do not come
    // from the view that is being tested.
    ModelLibrary library(models);
    std::string error;
    const ModelData* hatch = library.load("cars/hatch/body.glb", error);
    ASSERT_NE(hatch, nullptr) << error;
    const Vec3 middle = (hatch->boundsMin + hatch->boundsMax) * 0.5F;
    // Half the diagonal of the bounds is the radius at scale 1, so the camera's set distance fits
    // the unscaled model and the first case must change nothing.
    camera->fitRadius = glm::length(hatch->boundsMax - hatch->boundsMin) * 0.5F;
    struct Case {
        float scale;
        float turn;  // degrees
        bool live;
        float away;  // times the authored distance from the middle
    };
    // Distance follows scale alone: at twice the size the camera stands twice as far from the
    // middle, turned or not. In the last case the stand is switched off, so the scale of 2 must
    // have no effect.
    const Case cases[] = {{1.0F, 0.0F, true, 1.0F},
                          {2.0F, 0.0F, true, 2.0F},
                          {2.0F, 45.0F, true, 2.0F},
                          {0.5F, 130.0F, true, 0.5F},
                          {2.0F, 0.0F, false, 1.0F}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " " << c.turn << " " << c.live);
        stand.transform().setLocalScale(Vec3(c.scale));
        stand.transform().setLocalRotation(eulerDegrees(Vec3(0.0F, c.turn, 0.0F)));
        stand.setActive(c.live);
        rig.draw(320, 180);
        // The stand is at the origin, so scaling and then turning the model's middle gives the
        // point that the view is drawn from.
        const Vec3 centre = c.live ? stand.transform().rotation() * (middle * c.scale) : middle;
        const Vec3 drawn = rig.shown().scene.cameraPosition;
        // The authored position is pushed out along its line from the centre. With a factor of 0.5
        // the camera comes halfway in, still on the same side.
        const Vec3 expected = c.live ? centre + (authored - centre) * c.away : authored;
        EXPECT_NEAR(glm::length(drawn - expected), 0.0F, 1e-3F);
    }
    // After all the cases the object's transform is unchanged to the last bit, so framing one
    // drawing cannot add to the next.
    EXPECT_EQ(eye.position(), authored) << "framing moves the view, never the camera object";
}

TEST_F(ViewTest, LabelOutsideTheUserInterfaceFloatsAtItsObject) {
    auto& o = rig.engine().object("Popup");
    o.transform().setPosition({0, 0, 5});
    // There is no UiRect on this object, which is what makes the label part of the scene and not
    // of the screen layout.
    auto& l = o.addComponent<Label>();
    l.text = "+50";
    l.fontSize = 40;
    rig.engine().engine().tree().refresh(o);
    rig.draw(320, 180);
    int ink = 0;  // white text over a sky no brighter than grey
    // The window searched is 80 by 40 pixels around the centre (160, 90), where the object
    // straight ahead projects to.
    for (int y = 70; y < 110; ++y) {
        for (int x = 120; x < 200; ++x) ink += rig.pixel(static_cast<float>(x), static_cast<float>(y)).r > 0.8F ? 1 : 0;
    }
    EXPECT_GT(ink, 20);
}

TEST(DrawingTest, BannersAndFullScreenAdsOfTheLocalNetworkAreShown) {
    AdNetworkSettings settings;
    // With no latency, the loads below are finished by advancing the network's clock and not by
    // waiting.
    settings.latency = 0.0;
    settings.length = 5.0;
    LocalAdNetwork ads(settings);
    auto banner = ads.createBanner("banner-unit", AdSize::Banner, AdAnchor::Bottom);
    banner->load(AdRequest{});
    std::mutex m;
    std::shared_ptr<RewardedAd> video;
    ads.loadRewarded("video-unit", AdRequest{}, [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError>) {
        // The callback stores the ad under a lock, so the test does not depend on which thread the
        // network answers from.
        std::lock_guard lock(m);
        video = std::move(ad);
    });
    ads.advance(0.1);
    ads.advance(0.2);

    WindowRig rig("", &ads, nullptr);
    rig.draw();
    // 320x50 points at the bottom centre.
    const Color paper = rig.pixel(490, 675);
    EXPECT_GT(paper.r, 0.85F) << describe(paper);
    EXPECT_TRUE(near(rig.pixel(400, 700), kNoCamera));
    EXPECT_GT(rig.countUnlike({480, 670, 320, 50}, paper), 50) << "the placeholder has its label";

    // The callback may have delivered an error and no ad, so the pointer is checked before it is
    // shown.
    ASSERT_NE(video, nullptr);
    video->show([](AdReward) {});
    ads.advance(0.3);
    ASSERT_TRUE(ads.currentOverlay());
    rig.draw();
    EXPECT_FALSE(near(rig.pixel(490, 675), paper)) << "the overlay covers the banner";
    bool countdown = false;
    // The five comes from the length in the settings, so the text also shows that the overlay uses
    // them.
    for (const UiCommand& c : rig.shown().ui) countdown = countdown || c.text == "Reward in 5 s";
    EXPECT_TRUE(countdown);
    const HitTarget* hit = ScreenInput::hit(rig.shown(), {1230, 50});
    // The close target has to be found near the top right corner before its kind can be read.
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->kind, HitTarget::Kind::OverlayClose);
}

TEST(DrawingTest, ConsentDialogCoversTheGameWhileTheFormIsPending) {
    WindowRig rig(kTwoButtons);
    LocalConsent consent(rig.engine().saveDir(), true);
    // The answer callback is empty, since the test looks only at what is drawn and what can be
    // pressed.
    consent.showFormIfRequired([] {});
    ASSERT_TRUE(consent.pendingForm());
    LocalOverlays overlays(nullptr, &consent);
    // The rig was built without overlays, so a second picture with the consent dialog is drawn
    // from the same engine.
    PictureRig pictures(rig.engine().contentDir(), &overlays);
    pictures.draw(rig.engine().engine(), 1280, 720);
    const HitTarget* hit = ScreenInput::hit(pictures.shown(), {440, 360});
    ASSERT_NE(hit, nullptr);
    // The point is the centre of the On button, which would be hit if the dialog did not cover it.
    EXPECT_NE(hit->kind, HitTarget::Kind::Button) << "the game's buttons are out of reach";
    bool accept = false;
    for (const HitTarget& t : pictures.shown().targets) accept = accept || t.kind == HitTarget::Kind::ConsentAccept;
    EXPECT_TRUE(accept);

    consent.answer(true);
    // Presses are looked up in what was last drawn, so the dialog stays in the way until the scene
    // is drawn again. The earlier hit belonged to the old drawing and is fetched anew.
    pictures.draw(rig.engine().engine(), 1280, 720);
    hit = ScreenInput::hit(pictures.shown(), {440, 360});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->kind, HitTarget::Kind::Button);
}

}  // namespace
}  // namespace wh::test
