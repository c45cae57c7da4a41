#pragma once
// A gamepad input by the name the bindings keep ("A", "Left Trigger",
// "Left Stick Left"): a button, or one direction of an axis, read as 0..1.

#include <optional>
#include <string_view>

struct _SDL_GameController;

namespace wh {

struct PadInput {
    bool axis = false;
    int code = 0;       // the window library's button or axis
    float sign = 1.0F;  // the axis direction that counts
    static constexpr float kDeadZone = 0.15F;

    static std::optional<PadInput> named(std::string_view name);
    // How far it is pressed, 0 .. 1 (a stick within its dead zone reads 0).
    float value(_SDL_GameController* pad) const;
};

}  // namespace wh
