/*
 * Sends a key event down one of two paths. While the bindings listen for a new key, the event is
 * used up there and the controls see nothing of it; otherwise the name is looked up as a control,
 * whose held state is set before any Enter or Pause press goes to the scenes.
 */
#include "engine/window/KeyboardInput.h"

#include <string>

#include "engine/core/InputRecorder.h"
#include "engine/runtime/Engine.h"
#include "engine/vehicle/VehicleControls.h"
#include "engine/window/ScreenInput.h"

namespace wh {

namespace {

void note(Engine& engine, InputWords words) {
    if (InputRecorder* recorder = engine.recorder()) recorder->note(std::move(words));
}

std::string word(Control c) { return enumNames(c)[static_cast<std::size_t>(c)]; }

}  // namespace

void KeyboardInput::key(Engine& engine, std::string_view name, bool down, bool repeat, bool attentionElsewhere) {
    ControlBindings& bindings = engine.controls().bindings();
    if (const auto waiting = bindings.listening()) {
        if (!down || repeat) return;
        // Escape gives up; a gamepad slot waits for the gamepad.
        if (name == "Escape") {
            note(engine, {"bind-stop"});
            bindings.stopListening();
            return;
        }
        if (waiting->slot == BindingSlot::Pad) return;
        const std::string slot = enumNames(waiting->slot)[static_cast<std::size_t>(waiting->slot)];
        // Noted only when bind accepts the key, so a replay repeats no refused binding.
        if (bindings.bind(waiting->control, waiting->slot, name)) {
            note(engine, {"bind", word(waiting->control), slot, std::string(name)});
        }
        return;
    }
    const auto control = bindings.controlOfKey(name);
    if (!control) return;
    // Pause is a press, not a hold.
    if (*control != Control::Pause && !repeat) {
        note(engine, {"key", word(*control), down ? "1" : "0"});
        engine.controls().input().setKey(*control, down);
    }
    // Tested only after setKey, so that letting go of a key still releases its control while an ad
    // covers the game.
    if (!down || repeat || attentionElsewhere) return;
    if (*control == Control::Enter) ScreenInput::pressEnter(engine.scenes(), engine.recorder());
    if (*control == Control::Pause) ScreenInput::pressPause(engine.scenes(), engine.recorder());
}

}  // namespace wh
