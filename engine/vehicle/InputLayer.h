#pragma once
// One input layer: the on-screen buttons of the live scene, the keyboard,
// a gamepad and the on-screen steering wheel all end up as the same
// DriveInput for the active vehicle controller.
//
// The window feeds it every frame, before the frame's physics steps:
//   input.setKey(Control::Gas, upArrowHeld);
//   input.setGamepad(pad);
//   input.setSteeringWheel(wheelTurn);
//   input.mirrorToButtons(engine.scenes());
// The vehicle controllers read it at every physics step.

#include <array>

#include "platform/scenes.h"
#include "platform/vehicle.h"

namespace wh {

struct GamepadState {
    bool connected = false;
    float steer = 0.0F;  // left stick across, -1 left .. 1 right
    float pitch = 0.0F;  // left stick along, -1 nose down .. 1 nose up
    float gas = 0.0F;    // right trigger, 0 .. 1
    float brake = 0.0F;  // left trigger, 0 .. 1: brakes, then reverses
    bool handbrake = false;
    bool horn = false;
    bool enter = false;
    bool water = false;
    bool run = false;
};

class InputLayer {
public:
    // Keyboard: a control's key is down or up.
    void setKey(Control control, bool down);
    void releaseAllKeys();
    void setGamepad(const GamepadState& pad) { pad_ = pad; }
    // The on-screen steering wheel, -1 full left .. 1 full right; counts with
    // the steering-wheel control type only.
    void setSteeringWheel(float turn);
    // The autopilot holds controls (the water) through this.
    void setAutopilotHold(Control control, bool down);

    // The merged driving inputs.
    DriveInput driveInput(SceneService& scenes, ControlType type, long frame);
    // A control held on screen, by key, by gamepad or by the autopilot.
    bool held(SceneService& scenes, Control control, long frame);

    // Shows keys and gamepad buttons as the pressed state of the matching
    // on-screen buttons, so that game code reading a button sees them too.
    void mirrorToButtons(SceneService& scenes) const;

private:
    using Flags = std::array<bool, kControlCount>;
    // The on-screen buttons change between frames only, so one look per frame.
    const Flags& onScreen(SceneService& scenes, long frame);
    bool device(Control control) const;  // key, gamepad or autopilot

    Flags keys_{};
    Flags autopilot_{};
    Flags screen_{};
    long screenFrame_ = -1;
    GamepadState pad_;
    float wheel_ = 0.0F;
};

}  // namespace wh
