/*
 * Looks a binding's name up in a fixed table and reads the button or axis direction behind it from
 * an SDL controller. Buttons and axes come out on the same 0 to 1 scale, so a caller can treat a
 * trigger, a stick direction and a button alike. The lookup needs no controller; only the reading
 * does.
 */
#include "engine/window/PadInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace wh {

namespace {

struct Named {
    const char* name;
    PadInput input;
};

constexpr PadInput button(SDL_GameControllerButton b) { return {false, b, 1.0F}; }
constexpr PadInput axis(SDL_GameControllerAxis a, float sign) { return {true, a, sign}; }

// Every name of ControlBindings::padNames.
const Named kInputs[] = {
    {"A", button(SDL_CONTROLLER_BUTTON_A)},
    {"B", button(SDL_CONTROLLER_BUTTON_B)},
    {"X", button(SDL_CONTROLLER_BUTTON_X)},
    {"Y", button(SDL_CONTROLLER_BUTTON_Y)},
    {"Back", button(SDL_CONTROLLER_BUTTON_BACK)},
    {"Start", button(SDL_CONTROLLER_BUTTON_START)},
    {"Left Shoulder", button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER)},
    {"Right Shoulder", button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)},
    {"Left Stick Press", button(SDL_CONTROLLER_BUTTON_LEFTSTICK)},
    {"Right Stick Press", button(SDL_CONTROLLER_BUTTON_RIGHTSTICK)},
    {"DPad Up", button(SDL_CONTROLLER_BUTTON_DPAD_UP)},
    {"DPad Down", button(SDL_CONTROLLER_BUTTON_DPAD_DOWN)},
    {"DPad Left", button(SDL_CONTROLLER_BUTTON_DPAD_LEFT)},
    {"DPad Right", button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)},
    {"Left Trigger", axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1.0F)},
    {"Right Trigger", axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0F)},
    {"Left Stick Left", axis(SDL_CONTROLLER_AXIS_LEFTX, -1.0F)},
    {"Left Stick Right", axis(SDL_CONTROLLER_AXIS_LEFTX, 1.0F)},
    // The stick's y grows downward.
    {"Left Stick Up", axis(SDL_CONTROLLER_AXIS_LEFTY, -1.0F)},
    {"Left Stick Down", axis(SDL_CONTROLLER_AXIS_LEFTY, 1.0F)},
    {"Right Stick Left", axis(SDL_CONTROLLER_AXIS_RIGHTX, -1.0F)},
    {"Right Stick Right", axis(SDL_CONTROLLER_AXIS_RIGHTX, 1.0F)},
    {"Right Stick Up", axis(SDL_CONTROLLER_AXIS_RIGHTY, -1.0F)},
    {"Right Stick Down", axis(SDL_CONTROLLER_AXIS_RIGHTY, 1.0F)},
};

}  // namespace

std::optional<PadInput> PadInput::named(std::string_view name) {
    // Names must match exactly, case included; an unknown name falls through to nullopt.
    for (const Named& n : kInputs) {
        if (name == n.name) return n.input;
    }
    return std::nullopt;
}

float PadInput::value(SDL_GameController* pad) const {
    if (!axis) return SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(code)) != 0 ? 1.0F : 0.0F;
    // The sign picks one half of the axis: pushed the other way, the product is negative, falls
    // under the dead zone and reads 0.
    const float v =
        sign * static_cast<float>(SDL_GameControllerGetAxis(pad, static_cast<SDL_GameControllerAxis>(code))) / 32767.0F;
    // Nothing is rescaled after the dead zone, so readings start at about 0.15: raw 4915 gives 0,
    // raw 4916 gives 0.1500. The upper bound matters because raw -32768 with sign -1 comes to
    // slightly more than 1.
    return v < kDeadZone ? 0.0F : std::min(v, 1.0F);
}

}  // namespace wh
