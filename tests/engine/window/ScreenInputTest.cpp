// The pointer on what the last frame showed: clicks on release, the topmost
// element first, sliders dragged, on-screen controls held, the steering
// wheel turned; the ad overlay's close button and the consent answers; the
// enter and pause keys.

#include <gtest/gtest.h>

#include <mutex>

#include "app/InputActions.h"
#include "engine/core/InputRecorder.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/sdk/LocalConsent.h"
#include "engine/window/ScreenInput.h"
#include "engine/window/WindowRig.h"

namespace wh::test {
namespace {

// Draws a scene into a WindowRig, feeds pointer events at fixed pixels to ScreenInput and checks
// what they did to the scene's buttons, sliders and controls. Pointer calls look up their targets
// in rig.shown(), the result of the last draw, so a change to what is visible needs another draw
// before the next press. Clicks and slider values change in the pointer calls themselves, while
// pressed looks and held controls are checked after apply. Later tests put an ad overlay or a
// consent form on top, and the key tests at the end work on a loaded scene without drawing it.
constexpr const char* kScreen = R"({ "objects": [
  { "name": "Under", "components": [ { "type": "UiRect", "offsetMin": [-100, -40], "offsetMax": [100, 40] },
      { "type": "Button" } ] },
  { "name": "Over", "components": [ { "type": "UiRect", "offsetMin": [-100, -40], "offsetMax": [100, 40] },
      { "type": "Button" } ] },
  { "name": "Locked", "components": [ { "type": "UiRect", "offsetMin": [200, -40], "offsetMax": [400, 40] },
      { "type": "Button", "interactable": false } ] },
  { "name": "Covered", "components": [ { "type": "UiRect", "offsetMin": [-400, -40], "offsetMax": [-200, 40] },
      { "type": "Button" } ] },
  { "name": "Panel", "components": [ { "type": "UiRect", "offsetMin": [-420, -60], "offsetMax": [-180, 60] },
      { "type": "Image", "color": [0, 0, 0, 0.8] } ] },
  { "name": "Volume", "components": [ { "type": "UiRect", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
      "offsetMin": [-200, -80], "offsetMax": [200, -40] },
      { "type": "Slider", "minValue": 0, "maxValue": 1, "wholeNumbers": false, "value": 0.5 } ] },
  { "name": "Gas", "components": [ { "type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0],
      "offsetMin": [-160, 40], "offsetMax": [-40, 160] }, { "type": "OnScreenButton", "control": "gas" } ] },
  { "name": "Brake", "components": [ { "type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0],
      "offsetMin": [-300, 40], "offsetMax": [-180, 160] }, { "type": "OnScreenButton", "control": "brake" } ] },
  { "name": "Left", "components": [ { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0],
      "offsetMin": [40, 40], "offsetMax": [160, 160] }, { "type": "OnScreenButton", "control": "left" } ] },
  { "name": "Right", "components": [ { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0],
      "offsetMin": [180, 40], "offsetMax": [300, 160] }, { "type": "OnScreenButton", "control": "right" } ] } ] })";

// Shares one drawn scene between the tests. The pixels they use follow from kScreen on a 1280x720
// screen, where offsets count upwards but pixels count downwards: Gas, anchored bottom right with
// offsets -160..-40 and 40..160, covers 1120..1240 across and 560..680 down, so its centre is
// 1180, 620.
class ScreenInputTest : public ::testing::Test {
protected:
    ScreenInputTest() : rig(kScreen), input(nullptr) {
        // The handlers note the path of the button that was clicked. Each keeps only the pointer
        // in name, which is enough because it points at a string literal.
        for (const char* name : {"/Under", "/Over", "/Locked", "/Covered"}) {
            rig.find(name).find<Button>()->addClickHandler([this, name] { clicks.push_back(name); });
        }
        // Without this first draw shown() would have no buttons of this scene to find.
        rig.draw();
    }
    // A press and release on the same spot. It leaves out apply, so it suits checks of clicks but
    // not of pressed looks or held controls.
    void tap(Vec2 at) {
        input.pointerDown(ScreenInput::kMouse, at, rig.shown());
        input.pointerUp(ScreenInput::kMouse, at, rig.shown());
    }
    // Both results are used without a check, so the path must name an object that has an
    // OnScreenButton.
    OnScreenButton& control(const char* path) { return *rig.find(path).find<OnScreenButton>(); }

    WindowRig rig;
    ScreenInput input;
    std::vector<std::string> clicks;
};

TEST_F(ScreenInputTest, TopmostButtonTakesTheClickAndOnlyUsableOnesClick) {
    // Under and Over fill the same rectangle, 540..740 across and 320..400 down, so only their
    // order in the scene can decide between them.
    tap({640, 360});
    EXPECT_EQ(clicks, std::vector<std::string>{"/Over"}) << "the later sibling is drawn on top";
    clicks.clear();
    tap({940, 360});
    EXPECT_TRUE(clicks.empty()) << "a button that cannot be used does not click";
    // Covered spans 240..440 across and the later Panel 220..460, so this point lies in both.
    // Panel has an Image but no Button, and still it keeps the press from the button beneath.
    tap({340, 360});
    EXPECT_TRUE(clicks.empty()) << "a panel drawn over a button takes the press";
    tap({5, 5});
    EXPECT_TRUE(clicks.empty());

    rig.find("/Over").setActive(false);
    // The pointer is matched against the last drawn frame, so the switched-off button has to be
    // drawn away before the tap can reach Under.
    rig.draw();
    tap({640, 360});
    EXPECT_EQ(clicks, std::vector<std::string>{"/Under"}) << "a hidden button is no longer there";
}

TEST_F(ScreenInputTest, ClickHappensOnReleaseOverTheButtonWithAPressedLookMeanwhile) {
    Button& over = *rig.find("/Over").find<Button>();
    input.pointerDown(ScreenInput::kMouse, {640, 360}, rig.shown());
    input.apply(rig.shown());
    EXPECT_TRUE(over.pressedLook);
    EXPECT_TRUE(clicks.empty()) << "not yet: still held";
    // At 600 down the pointer is well below the button, which ends at 400.
    input.pointerMove(ScreenInput::kMouse, {640, 600}, rig.shown());
    input.apply(rig.shown());
    EXPECT_FALSE(over.pressedLook) << "dragged off";
    input.pointerUp(ScreenInput::kMouse, {640, 600}, rig.shown());
    EXPECT_TRUE(clicks.empty()) << "released away from it: no click";

    input.pointerDown(ScreenInput::kMouse, {640, 360}, rig.shown());
    // The release is 20 across and 10 down from the press but still inside the button, so a small
    // slip of the hand does not lose the click.
    input.pointerUp(ScreenInput::kMouse, {660, 370}, rig.shown());
    input.apply(rig.shown());
    EXPECT_EQ(clicks.size(), 1U);
    EXPECT_FALSE(over.pressedLook);
}

TEST_F(ScreenInputTest, SliderFollowsTheDragAndReportsChanges) {
    Slider& s = *rig.find("/Volume").find<Slider>();
    int changes = 0;
    s.onValueChanged.addListener([&] { ++changes; });
    // 440..840 across, 40..80 down.
    input.pointerDown(ScreenInput::kMouse, {540, 60}, rig.shown());
    // The press misses the knob, which stands round 640 at value 0.5, so the value goes straight
    // to the pointer: (540 - 440) / 400 = 0.25.
    EXPECT_NEAR(s.value(), 0.25F, 0.01F);
    input.pointerMove(ScreenInput::kMouse, {740, 300}, rig.shown());
    EXPECT_NEAR(s.value(), 0.75F, 0.01F) << "the drag keeps the slider even off its track";
    input.pointerMove(ScreenInput::kMouse, {2000, 60}, rig.shown());
    EXPECT_FLOAT_EQ(s.value(), 1.0F);
    input.pointerUp(ScreenInput::kMouse, {2000, 60}, rig.shown());
    input.pointerMove(ScreenInput::kMouse, {440, 60}, rig.shown());
    EXPECT_FLOAT_EQ(s.value(), 1.0F) << "released: moving the mouse changes nothing";
    // One change each for 0.25, 0.75 and 1.0. Neither the release nor the move after it adds
    // another.
    EXPECT_EQ(changes, 3);
}

// Dragging the knob: taken anywhere on it, even on its half past the end of
// the track, it does not jump, then follows the pointer and fires the change.
TEST_F(ScreenInputTest, SliderKnobTakenAtItsEdgeDragsWithoutAJump) {
    Slider& s = *rig.find("/Volume").find<Slider>();
    // Set without notifying and then drawn, so that the knob on the shown frame stands at the
    // start of the track before the press.
    s.setValueWithoutNotify(0.0F);
    rig.draw();
    int changes = 0;
    s.onValueChanged.addListener([&] { ++changes; });
    // Track 440..840 across, 40..80 down; the knob is 40 square round 440.
    input.pointerDown(ScreenInput::kMouse, {428, 60}, rig.shown());
    EXPECT_FLOAT_EQ(s.value(), 0.0F) << "taking the knob moves nothing";
    EXPECT_EQ(changes, 0);
    // The press was 12 left of the knob's centre and that distance is kept: a pointer at 628 puts
    // the centre at 640, and (640 - 440) / 400 = 0.5.
    input.pointerMove(ScreenInput::kMouse, {628, 62}, rig.shown());
    EXPECT_NEAR(s.value(), 0.5F, 0.01F) << "moves as far as the pointer";
    input.pointerUp(ScreenInput::kMouse, {628, 62}, rig.shown());
    EXPECT_EQ(changes, 1);
    // The knob now in the middle: taken off its centre, it keeps that offset.
    input.pointerDown(ScreenInput::kMouse, {650, 60}, rig.shown());
    // The tolerance is tight enough to catch a jump: centring the knob on the pointer would give
    // (650 - 440) / 400 = 0.525.
    EXPECT_NEAR(s.value(), 0.5F, 0.01F);
    input.pointerMove(ScreenInput::kMouse, {690, 60}, rig.shown());
    // With the offset of 10 kept, the centre is at 680 and the value 240 / 400 = 0.6. Without it
    // the value would be 0.625.
    EXPECT_NEAR(s.value(), 0.6F, 0.01F);
    input.pointerUp(ScreenInput::kMouse, {690, 60}, rig.shown());
    EXPECT_EQ(changes, 2);
}

TEST_F(ScreenInputTest, EachPointerHoldsTheControlItPressedFirstWhileItRestsOnIt) {
    // The centres of the Gas and Brake rectangles, and a point that none of the scene's elements
    // covers.
    const Vec2 gas{1180, 620};
    const Vec2 brake{1040, 620};
    const Vec2 nowhere{640, 500};
    input.pointerDown(ScreenInput::kMouse, gas, rig.shown());
    input.apply(rig.shown());
    EXPECT_TRUE(control("/Gas").pressedOnScreen());
    // A second finger on the brake while the mouse holds the gas.
    input.pointerDown(7, brake, rig.shown());
    input.apply(rig.shown());
    EXPECT_TRUE(control("/Gas").pressedOnScreen());
    EXPECT_TRUE(control("/Brake").pressedOnScreen());
    // The mouse slides off the gas onto the brake: the gas lets go, and the
    // brake is the finger's, not the mouse's.
    input.pointerMove(ScreenInput::kMouse, brake, rig.shown());
    input.apply(rig.shown());
    EXPECT_FALSE(control("/Gas").pressedOnScreen());
    input.pointerUp(7, brake, rig.shown());
    input.apply(rig.shown());
    EXPECT_FALSE(control("/Brake").pressedOnScreen()) << "the mouse pressed the gas first";
    // Back on the gas, the mouse holds it again.
    input.pointerMove(ScreenInput::kMouse, gas, rig.shown());
    input.apply(rig.shown());
    EXPECT_TRUE(control("/Gas").pressedOnScreen());
    // A finger that lands on nothing presses nothing it slides over.
    input.pointerDown(3, nowhere, rig.shown());
    input.pointerMove(3, brake, rig.shown());
    input.apply(rig.shown());
    EXPECT_FALSE(control("/Brake").pressedOnScreen());
    // The mouse is still down on the gas here and finger 3 was never lifted, so this has a held
    // control to let go.
    input.cancelAll();
    input.apply(rig.shown());
    EXPECT_FALSE(control("/Gas").pressedOnScreen());
}

// A recorded run notes what the pointer did, naming the exact objects, and a
// replay of those words does the same to the scene.
TEST_F(ScreenInputTest, WhatThePointerDidIsNotedAndPlaysBackTheSame) {
    InputRecorder recorder;
    input.setRecorder(&recorder);
    tap({640, 360});
    input.pointerDown(ScreenInput::kMouse, {540, 60}, rig.shown());
    input.pointerUp(ScreenInput::kMouse, {540, 60}, rig.shown());
    input.pointerDown(7, {1180, 620}, rig.shown());
    input.apply(rig.shown());
    // Splits the notes in two: what came earlier is expected in before, and the release that
    // follows, up to inputEnds, in input.
    recorder.frameBegins(1.0F / 60.0F);  // the inputs so far come before this frame
    input.pointerUp(7, {1180, 620}, rig.shown());
    input.apply(rig.shown());
    recorder.inputEnds();
    // The input belongs to the fixture and outlives the local recorder, so it must not keep
    // pointing at it.
    input.setRecorder(nullptr);

    const auto address = [&](const char* path) { return objectAddress(rig.find(path)); };
    const float slid = rig.find("/Volume").find<Slider>()->value();
    ASSERT_EQ(recorder.frames().size(), 1U);
    ASSERT_NE(recorder.frames().inputsOf(0), nullptr);
    const TapeInputs& frame = *recorder.frames().inputsOf(0);
    // The slide stands twice because the release notes the value again, although it has not moved
    // since the press.
    const std::vector<InputWords> before = {{"click", address("/Over")},
                                            {"slide", address("/Volume"), floatWord(slid)},
                                            {"slide", address("/Volume"), floatWord(slid)},
                                            {"screen", address("/Gas"), "1"}};
    EXPECT_EQ(frame.before, before);
    EXPECT_EQ(frame.input, (std::vector<InputWords>{{"screen", address("/Gas"), "0"}}));

    clicks.clear();
    // Moved away from the recorded value of about 0.25, so that the replay has to bring it back.
    // The clicks are emptied and the gas is already up for the same reason.
    rig.find("/Volume").find<Slider>()->setValue(0.5F);
    InputActions actions(rig.engine().engine(), rig.engine().ads(), nullptr);
    std::string error;
    for (const InputWords& words : frame.before) ASSERT_TRUE(actions.apply(words, error)) << error;
    EXPECT_EQ(clicks, std::vector<std::string>{"/Over"});
    // Compared for equality, not nearness: the word made by floatWord must give back the very same
    // float.
    EXPECT_EQ(rig.find("/Volume").find<Slider>()->value(), slid) << "exactly the value the drag gave";
    EXPECT_TRUE(control("/Gas").pressedOnScreen());
    ASSERT_TRUE(actions.apply(frame.input[0], error)) << error;
    EXPECT_FALSE(control("/Gas").pressedOnScreen());
}

TEST_F(ScreenInputTest, SteeringWheelTurnsWithTheDragAndSpringsBack) {
    rig.engine().runtime().vehicles().setControlType(ControlType::SteeringWheel);
    // The wheel is found through the shown frame, so the new control type has to be drawn before
    // wheelRect can be used.
    rig.draw();
    ASSERT_TRUE(rig.shown().wheelShown);
    const ScreenRect w = rig.shown().wheelRect;
    const Vec2 c = w.centre();
    // A grip at 0.4 of the width from the centre is inside the rim, which is at 0.5. The points
    // below are set round the centre at this radius, starting from the top; 0.7071 is the sine and
    // cosine of 45 degrees.
    const float r = w.w * 0.4F;
    input.pointerDown(ScreenInput::kMouse, {c.x, c.y - r}, rig.shown());
    input.apply(rig.shown());
    EXPECT_FLOAT_EQ(input.wheelTurn(), 0.0F) << "grabbing does not turn it";
    input.pointerMove(ScreenInput::kMouse, {c.x + r * 0.7071F, c.y - r * 0.7071F}, rig.shown());
    // 45 degrees give 0.5, so full lock is reached at 90.
    EXPECT_NEAR(input.wheelTurn(), 0.5F, 0.02F) << "an eighth of a turn to the right";
    input.pointerMove(ScreenInput::kMouse, {c.x + r, c.y}, rig.shown());
    // The hand is now 180 degrees from where it took hold, twice what the wheel can turn.
    input.pointerMove(ScreenInput::kMouse, {c.x, c.y + r}, rig.shown());
    EXPECT_FLOAT_EQ(input.wheelTurn(), 1.0F) << "stops at full lock";
    // The hand slips at full lock, so turning back counts from the lock.
    input.pointerMove(ScreenInput::kMouse, {c.x + r, c.y}, rig.shown());
    // 90 degrees back from the lock is the middle. Had the extra 90 been remembered, the wheel
    // would still be at 1 here.
    EXPECT_NEAR(input.wheelTurn(), 0.0F, 0.02F);
    input.pointerMove(ScreenInput::kMouse, {c.x + r * 0.7071F, c.y - r * 0.7071F}, rig.shown());
    EXPECT_NEAR(input.wheelTurn(), -0.5F, 0.02F) << "on past the middle to the left";
    EXPECT_FALSE(control("/Left").pressedOnScreen()) << "the hidden buttons are not pressed";
    input.pointerUp(ScreenInput::kMouse, {c.x + r * 0.7071F, c.y - r * 0.7071F}, rig.shown());
    input.apply(rig.shown());
    EXPECT_FLOAT_EQ(input.wheelTurn(), 0.0F) << "let go, it springs back";
}

TEST(ScreenInputOverlayTest, CloseButtonClosesTheAdAndATapOnItClicks) {
    AdNetworkSettings settings;
    settings.latency = 0.0;
    settings.length = 5.0;
    LocalAdNetwork ads(settings);
    std::mutex m;
    std::shared_ptr<InterstitialAd> ad;
    std::vector<std::string> events;
    ads.loadInterstitial("unit", AdRequest{}, [&](std::shared_ptr<InterstitialAd> a, std::optional<AdError>) {
        std::lock_guard lock(m);
        ad = std::move(a);
    });
    ads.advance(0.1);
    ads.advance(0.2);
    ASSERT_NE(ad, nullptr);
    FullScreenEvents e;
    e.clicked = [&] {
        std::lock_guard lock(m);
        events.push_back("clicked");
    };
    e.closed = [&] {
        std::lock_guard lock(m);
        events.push_back("closed");
    };
    ad->setEvents(e);
    // Shown before the rig draws, so the one draw below already has the ad on it and serves both
    // taps.
    ad->show();

    WindowRig rig("", &ads, nullptr);
    // The rig draws the ad and the input answers it through separate objects, but both stand on
    // the same ads, so a press reaches the ad that is seen.
    LocalOverlays overlays(&ads, nullptr);
    ScreenInput input(&overlays);
    rig.draw();
    input.pointerDown(ScreenInput::kMouse, {640, 360}, rig.shown());
    input.pointerUp(ScreenInput::kMouse, {640, 360}, rig.shown());
    ads.advance(0.3);
    EXPECT_TRUE(ads.currentOverlay()) << "a tap on the ad does not close it";
    // Near the top right corner, where the close button is; the tap before it was in the middle of
    // the ad.
    input.pointerDown(ScreenInput::kMouse, {1230, 50}, rig.shown());
    input.pointerUp(ScreenInput::kMouse, {1230, 50}, rig.shown());
    ads.advance(0.4);
    EXPECT_FALSE(ads.currentOverlay());
    // Locked only after the last advance, because the handlers lock the same mutex and a
    // std::mutex cannot be taken twice by one thread.
    std::lock_guard lock(m);
    EXPECT_EQ(events, (std::vector<std::string>{"clicked", "closed"}));
}

TEST(ScreenInputConsentTest, DialogButtonsAnswerTheForm) {
    for (const bool accept : {true, false}) {
        WindowRig rig;
        LocalConsent consent(rig.engine().saveDir() / (accept ? "a" : "d"), true);
        std::filesystem::create_directories(rig.engine().saveDir() / (accept ? "a" : "d"));
        bool done = false;
        consent.showFormIfRequired([&] { done = true; });
        LocalOverlays overlays(nullptr, &consent);
        // The consent takes its folder from the rig, so the rig has to exist first and cannot be
        // given the form. A second picture maker over the same engine draws the dialog instead.
        PictureRig pictures(rig.engine().contentDir(), &overlays);
        pictures.draw(rig.engine().engine(), 1280, 720);
        ScreenInput input(&overlays);
        const auto kind = accept ? HitTarget::Kind::ConsentAccept : HitTarget::Kind::ConsentDecline;
        Vec2 at{0.0F};
        // The button is found by its kind, so the test does not depend on where the dialog puts
        // it. If no target matches, the press goes to the corner of the screen.
        for (const HitTarget& t : pictures.shown().targets) {
            if (t.kind == kind) at = t.rect.centre();
        }
        input.pointerDown(3, at, pictures.shown());
        input.pointerUp(3, at, pictures.shown());
        EXPECT_TRUE(done) << accept;
        EXPECT_FALSE(consent.pendingForm());
        // An optional holding false differs from an empty one, so declining must be stored as an
        // answer and not merely leave the question open.
        EXPECT_EQ(consent.decision(), std::optional<bool>(accept));
    }
}

// A scene and a key to press in it. expectClick stands both for what the press returns and for
// whether a button's handler ran.
struct KeyCase {
    const char* name;
    const char* scene;
    bool pause;  // Escape, or else E
    bool expectClick;
};

TEST(ScreenKeysTest, EnterAndPauseKeysClickTheButtonsShownForThem) {
    const KeyCase cases[] = {
        {"pause control", R"({ "objects": [ { "name": "P", "components": [
            { "type": "OnScreenButton", "control": "pause" }, { "type": "Button" } ] } ] })",
         true, true},
        {"a name is not a binding", R"({ "objects": [ { "name": "Hud", "children": [ { "name": "PauseBtn",
            "components": [ { "type": "Button" } ] } ] } ] })",
         true, false},
        {"pause button hidden", R"({ "objects": [ { "name": "Hud", "active": false, "children": [ { "name": "P",
            "components": [ { "type": "OnScreenButton", "control": "pause" }, { "type": "Button" } ] } ] } ] })",
         true, false},
        {"no pause button in menus", R"({ "objects": [ { "name": "Play", "components": [ { "type": "Button" } ] } ] })",
         true, false},
        {"door prompt shown", R"({ "objects": [ { "name": "GetIn", "components": [
            { "type": "OnScreenButton", "control": "enter" }, { "type": "Button" } ] } ] })",
         false, true},
        {"door prompt hidden", R"({ "objects": [ { "name": "GetIn", "active": false, "components": [
            { "type": "OnScreenButton", "control": "enter" }, { "type": "Button" } ] } ] })",
         false, false},
        {"pause is not enter", R"({ "objects": [ { "name": "P", "components": [
            { "type": "OnScreenButton", "control": "pause" }, { "type": "Button" } ] } ] })",
         false, false},
    };
    for (const KeyCase& c : cases) {
        TestEngine t;
        t.writeScene("Keys", c.scene);
        ASSERT_TRUE(t.loadScene("Keys")) << c.name;
        int clicks = 0;
        // One counter serves the buttons visited here, so a count of 1 also shows that the press
        // did not click twice.
        t.scenes().forEachActive([&](SceneObject& o) {
            if (auto* b = o.find<Button>()) b->addClickHandler([&] { ++clicks; });
            return true;
        });
        // The keys search the scene itself, which is why no frame is drawn and no pointer is
        // needed.
        const bool pressed = c.pause ? ScreenInput::pressPause(t.scenes()) : ScreenInput::pressEnter(t.scenes());
        EXPECT_EQ(pressed, c.expectClick) << c.name;
        EXPECT_EQ(clicks, c.expectClick ? 1 : 0) << c.name;
    }
}

// The game's own scenes bind Escape to their pause buttons: it pauses the
// game and opens the pause panel.
TEST(ScreenKeysTest, EscapePausesTheGameplayAndFlyingScenes) {
    for (const char* scene : {"GamePlay", "FlyingMode"}) {
        TestEngineOptions o;
        o.realContent = true;
        TestEngine t(o);
        ASSERT_TRUE(t.loadScene(scene)) << scene;
        t.frames(10);
        // Checked before the key as well, so that the 0 found afterwards is the work of the press
        // and not how the scene began.
        ASSERT_EQ(t.engine().time().timeScale(), 1.0F) << scene;
        EXPECT_TRUE(ScreenInput::pressPause(t.scenes())) << scene;
        t.frame();
        EXPECT_EQ(t.engine().time().timeScale(), 0.0F) << scene;
        const SceneObject* panel = t.scenes().findByPath("/Canvas/Pause");
        ASSERT_NE(panel, nullptr) << scene;
        EXPECT_TRUE(panel->live()) << scene;
    }
}

}  // namespace
}  // namespace wh::test
