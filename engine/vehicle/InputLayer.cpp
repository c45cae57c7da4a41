/*
 * Merges keys, gamepad, on-screen buttons, steering wheel and autopilot holds into one answer per
 * control or one DriveInput. The setters only store state, and the reads combine it when asked.
 * On-screen buttons are gathered once per frame number and shared by held and driveInput.
 */
#include "engine/vehicle/InputLayer.h"

#include <algorithm>

#include "platform/registry.h"

namespace wh {

namespace {
std::size_t index(Control c) { return static_cast<std::size_t>(c); }
}  // namespace

void InputLayer::setKey(Control control, bool down) { keys_[index(control)] = down; }
void InputLayer::releaseAllKeys() { keys_.fill(false); }
void InputLayer::setSteeringWheel(float turn) { wheel_ = std::clamp(turn, -1.0F, 1.0F); }
void InputLayer::setAutopilotHold(Control control, bool down) { autopilot_[index(control)] = down; }

const InputLayer::Flags& InputLayer::onScreen(SceneService& scenes, long frame) {
    // Repeated reads with the same frame number reuse the first look, so a press after it shows up
    // with the next number.
    if (frame == screenFrame_) return screen_;
    screenFrame_ = frame;
    screen_.fill(false);
    for (Component* c : scenes.liveOfType<OnScreenButton>()) {
        auto* b = static_cast<OnScreenButton*>(c);
        if (b->pressedOnScreen()) screen_[index(b->control)] = true;
    }
    return screen_;
}

bool InputLayer::device(Control c) const {
    if (keys_[index(c)] || autopilot_[index(c)]) return true;
    if (!pad_.connected) return false;
    switch (c) {
        case Control::Handbrake:
            return pad_.handbrake;
        case Control::Horn:
            return pad_.horn;
        case Control::Enter:
            return pad_.enter;
        case Control::Water:
            return pad_.water;
        case Control::Run:
            return pad_.run;
        // Gas, brake, steering and pitch are analog on the pad and reach driveInput only, so held
        // does not see them from there.
        default:
            return false;
    }
}

bool InputLayer::held(SceneService& scenes, Control control, long frame) {
    return device(control) || onScreen(scenes, frame)[index(control)];
}

DriveInput InputLayer::driveInput(SceneService& scenes, ControlType type, long frame) {
    const Flags& screen = onScreen(scenes, frame);
    // Autopilot holds are left out here; they count in held and mirrorToButtons.
    auto on = [&](Control c) { return keys_[index(c)] || screen[index(c)]; };
    const GamepadState pad = pad_.connected ? pad_ : GamepadState{};
    DriveInput in;
    const float gas = std::max(on(Control::Gas) ? 1.0F : 0.0F, std::clamp(pad.gas, 0.0F, 1.0F));
    const float reverse = std::max(on(Control::Brake) ? 1.0F : 0.0F, std::clamp(pad.brake, 0.0F, 1.0F));
    // Gas and reverse cancel out: the gas key with the left trigger at 0.4 gives 0.6.
    in.throttle = std::clamp(gas - reverse, -1.0F, 1.0F);
    const float keys = (on(Control::Right) ? 1.0F : 0.0F) - (on(Control::Left) ? 1.0F : 0.0F);
    float analog = pad.steer;
    if (type == ControlType::SteeringWheel) analog += wheel_;
    in.steer = std::clamp(keys + analog, -1.0F, 1.0F);
    // True only for pure key steering; the slightest stick or counted wheel turn makes it false.
    in.steerByKeys = keys != 0.0F && analog == 0.0F;
    const float pitch = (on(Control::PitchUp) ? 1.0F : 0.0F) - (on(Control::PitchDown) ? 1.0F : 0.0F) + pad.pitch;
    in.pitch = std::clamp(pitch, -1.0F, 1.0F);
    in.handbrake = on(Control::Handbrake) || pad.handbrake;
    in.run = on(Control::Run) || pad.run;
    return in;
}

void InputLayer::mirrorToButtons(SceneService& scenes) const {
    for (Component* c : scenes.liveOfType<OnScreenButton>()) {
        auto* b = static_cast<OnScreenButton*>(c);
        // On-screen presses are not part of device, so a button is not fed its own press.
        b->setHeldByDevice(device(b->control));
    }
}

}  // namespace wh
