// The input layer: on-screen buttons, keyboard and gamepad give the same
// driving inputs; the control type is global for the run.

#include <gtest/gtest.h>

#include <functional>

#include "engine/vehicle/VehicleRigs.h"

namespace wh::test {
namespace {

// Checks that a held control reaches the car as the same DriveInput whichever device holds it.
// Each test builds its own PhysicsEngine, sets button, key, pad or wheel state, and then steps the
// engine, after which the vehicle's controller.input holds the merged result. The first test pairs
// a table of ways to hold a control with a table of expected inputs. The later ones cover mixed
// sources, inactive parents, the steering wheel, key presses shown on buttons, and the control
// type across scene loads.
OnScreenButton& button(PhysicsEngine& fx, Control control, SceneObject* parent = nullptr) {
    const std::string name = enumNames(control)[static_cast<std::size_t>(control)];
    auto& b = fx.object(name + "Button", Vec3(0.0F), parent).addComponent<OnScreenButton>();
    b.control = control;
    return b;
}

struct Source {
    const char* name;
    std::function<void(PhysicsEngine&, Control)> hold;
};

const Source kSources[] = {
    {"OnScreen", [](PhysicsEngine& fx, Control c) { button(fx, c).setPressed(true); }},
    {"Keyboard", [](PhysicsEngine& fx, Control c) { fx.input().setKey(c, true); }},
    {"Gamepad",
     [](PhysicsEngine& fx, Control c) {
         // A whole pad state is built for one control, so apart from connected just one field is
         // set. Left and right share the signed steer axis, pitch up and down the signed pitch
         // axis, while gas and brake have a field each.
         GamepadState pad;
         pad.connected = true;
         switch (c) {
             case Control::Gas:
                 pad.gas = 1.0F;
                 break;
             case Control::Brake:
                 pad.brake = 1.0F;
                 break;
             case Control::Left:
                 pad.steer = -1.0F;
                 break;
             case Control::Right:
                 pad.steer = 1.0F;
                 break;
             case Control::PitchUp:
                 pad.pitch = 1.0F;
                 break;
             case Control::PitchDown:
                 pad.pitch = -1.0F;
                 break;
             case Control::Handbrake:
                 pad.handbrake = true;
                 break;
             case Control::Run:
                 pad.run = true;
                 break;
             // A control without a case gives a connected pad with nothing held, so a new row in
             // kExpected needs a case here too.
             default:
                 break;
         }
         fx.input().setGamepad(pad);
     }},
};

struct Expect {
    Control control;
    DriveInput input;
};

// The two flags default to false, so the axis rows give three numbers; the Run row has to pass
// handbrake as false to reach run.
DriveInput with(float throttle, float steer, float pitch, bool handbrake = false, bool run = false) {
    DriveInput in;
    in.throttle = throttle;
    in.steer = steer;
    in.pitch = pitch;
    in.handbrake = handbrake;
    in.run = run;
    return in;
}

// Gas and brake land on one signed throttle: 1 for gas, -1 for brake.
const Expect kExpected[] = {
    {Control::Gas, with(1.0F, 0.0F, 0.0F)},
    {Control::Brake, with(-1.0F, 0.0F, 0.0F)},
    {Control::Left, with(0.0F, -1.0F, 0.0F)},
    {Control::Right, with(0.0F, 1.0F, 0.0F)},
    {Control::PitchUp, with(0.0F, 0.0F, 1.0F)},
    {Control::PitchDown, with(0.0F, 0.0F, -1.0F)},
    {Control::Handbrake, with(0.0F, 0.0F, 0.0F, true)},
    {Control::Run, with(0.0F, 0.0F, 0.0F, false, true)},
};

TEST(InputLayer, EverySourceGivesTheSameDrivingInput) {
    for (const Source& source : kSources) {
        for (const Expect& e : kExpected) {
            // A fresh engine for each pair, since nothing releases the held control: 3 sources by
            // 8 rows make 24 runs.
            PhysicsEngine fx;
            Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F));
            source.hold(fx, e.control);
            fx.step();
            const DriveInput& got = car.controller.input;
            // The checks below are shared by all the pairs, so the trace tells which source and
            // control failed.
            SCOPED_TRACE(std::string(source.name) + " " + enumNames(e.control)[static_cast<std::size_t>(e.control)]);
            EXPECT_FLOAT_EQ(got.throttle, e.input.throttle);
            EXPECT_FLOAT_EQ(got.steer, e.input.steer);
            EXPECT_FLOAT_EQ(got.pitch, e.input.pitch);
            EXPECT_EQ(got.handbrake, e.input.handbrake);
            EXPECT_EQ(got.run, e.input.run);
        }
    }
}

TEST(InputLayer, SourcesAddUpWithinTheirRange) {
    PhysicsEngine fx;
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F));
    button(fx, Control::Right).setPressed(true);
    fx.input().setKey(Control::Right, true);
    GamepadState pad;
    pad.connected = true;
    // The half pull left tells merging from adding: 1 - 0.5 gives 0.5, while button and key
    // counted apart would give 1.5, cut to 1.
    pad.steer = -0.5F;
    fx.input().setGamepad(pad);
    fx.step();
    EXPECT_FLOAT_EQ(car.controller.input.steer, 0.5F);  // one right (button and key are one press), half left
    // Now 1 + 0.9 would be 1.9, and the sum stops at 1.
    pad.steer = 0.9F;
    fx.input().setGamepad(pad);
    fx.step();
    EXPECT_FLOAT_EQ(car.controller.input.steer, 1.0F);
    // A pad that went away counts for nothing.
    pad.connected = false;
    // Full gas on a disconnected pad: throttle would read 1 if the flag were ignored.
    pad.gas = 1.0F;
    fx.input().setGamepad(pad);
    // The on-screen Right button stays pressed, which does not matter as only throttle is checked
    // from here.
    fx.input().releaseAllKeys();
    fx.step();
    EXPECT_FLOAT_EQ(car.controller.input.throttle, 0.0F);
}

TEST(InputLayer, ButtonsOfInactiveObjectsDoNotCount) {
    PhysicsEngine fx;
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F));
    SceneObject& canvas = fx.object("CarCanvas");
    OnScreenButton& gas = button(fx, Control::Gas, &canvas);
    gas.setPressed(true);
    // Only the parent is switched off; the button's own press is left alone, so switching the
    // canvas back on brings throttle to 1 without a second press.
    canvas.setActive(false);
    fx.step();
    EXPECT_FLOAT_EQ(car.controller.input.throttle, 0.0F);
    canvas.setActive(true);
    fx.step();
    EXPECT_FLOAT_EQ(car.controller.input.throttle, 1.0F);
}

TEST(InputLayer, TheSteeringWheelCountsWithTheWheelControlTypeOnly) {
    PhysicsEngine fx;
    Rig car = vehicle(fx, "Car", VehicleKind::Car, Vec3(0.0F));
    // Set once and kept: the same -0.4 is ignored in the first step and steers in the second,
    // after the control type changes.
    fx.input().setSteeringWheel(-0.4F);
    fx.step();
    EXPECT_FLOAT_EQ(car.controller.input.steer, 0.0F);
    fx.controls().setControlType(ControlType::SteeringWheel);
    fx.step();
    EXPECT_FLOAT_EQ(car.controller.input.steer, -0.4F);
}

TEST(InputLayer, KeysShowOnTheMatchingOnScreenButtons) {
    PhysicsEngine fx;
    OnScreenButton& horn = button(fx, Control::Horn);
    OnScreenButton& water = button(fx, Control::Water);
    EXPECT_FALSE(horn.pressed());
    fx.input().setKey(Control::Horn, true);
    // No step runs in this test, so the keys are mirrored by hand after each change.
    fx.input().mirrorToButtons(fx.scenes());
    EXPECT_TRUE(horn.pressed());
    // pressed() also counts a mirrored key, pressedOnScreen() does not.
    EXPECT_FALSE(horn.pressedOnScreen());
    EXPECT_FALSE(water.pressed());
    fx.input().setKey(Control::Horn, false);
    fx.input().mirrorToButtons(fx.scenes());
    EXPECT_FALSE(horn.pressed());
    // And a press on the screen shows whatever the keys do.
    horn.setPressed(true);
    fx.input().mirrorToButtons(fx.scenes());
    EXPECT_TRUE(horn.pressed());
}

TEST(InputLayer, HeldControlsMergeScreenKeysAndPad) {
    PhysicsEngine fx;
    OnScreenButton& water = button(fx, Control::Water);
    // held() is asked about a given frame, so the count is read again after each step.
    const long frame = fx.engine().clock().frameCount();
    EXPECT_FALSE(fx.input().held(fx.scenes(), Control::Water, frame));
    water.setPressed(true);
    fx.step();
    EXPECT_TRUE(fx.input().held(fx.scenes(), Control::Water, fx.engine().clock().frameCount()));
    // Let go before the pad takes over, so the last check can pass through the pad alone.
    water.setPressed(false);
    GamepadState pad;
    pad.connected = true;
    pad.water = true;
    fx.input().setGamepad(pad);
    fx.step();
    EXPECT_TRUE(fx.input().held(fx.scenes(), Control::Water, fx.engine().clock().frameCount()));
}

TEST(ControlType, IsGlobalAcrossScenes) {
    PhysicsEngine fx;
    fx.writeScene("First", R"({ "objects": [ { "name": "A" } ] })");
    fx.writeScene("Second", R"({ "objects": [ { "name": "B" } ] })");
    ASSERT_TRUE(fx.engine().tree().loadNow("First"));
    Vehicles& vehicles = fx.engine().vehicles();
    EXPECT_EQ(vehicles.controlType(), ControlType::Buttons);
    vehicles.setControlType(ControlType::SteeringWheel);
    ASSERT_TRUE(fx.engine().tree().loadNow("Second"));
    // The wheel type was chosen in the first scene and must outlast both the load and a step in
    // the second.
    fx.step();
    EXPECT_EQ(fx.engine().vehicles().controlType(), ControlType::SteeringWheel);
    fx.engine().vehicles().setControlType(ControlType::Buttons);
    ASSERT_TRUE(fx.engine().tree().loadNow("First"));
    EXPECT_EQ(fx.engine().vehicles().controlType(), ControlType::Buttons);
}

}  // namespace
}  // namespace wh::test
