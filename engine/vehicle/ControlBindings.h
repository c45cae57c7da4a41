#pragma once
// The player's keys and gamepad inputs for each control, stored under
// "KeyBindings" and "PadBindings" as "gas=Up|W;brake=Down|S;..." and
// "gas=Right Trigger;...". The window asks it which control a key plays and
// which gamepad input drives each control; what the window notes for a
// replay is the control, so a replay plays the same whatever the bindings.
//
// Key names are the window library's own scancode names of the keys that may
// be bound; gamepad inputs are named here and resolved by the window.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/prefs.h"
#include "platform/vehicle.h"

namespace wh {

class ControlBindings final : public InputBindings {
public:
    static constexpr const char* kKeyBindingsKey = "KeyBindings";
    static constexpr const char* kPadBindingsKey = "PadBindings";

    // The keys that may be bound, and the gamepad inputs.
    static std::span<const char* const> keyNames();
    static std::span<const char* const> padNames();

    // Reads the stored bindings; a stored value that cannot be used is logged
    // and its device plays with the defaults (the stored text stays as it is
    // until the player binds again).
    void load(KeyValueStore& store);

    // InputBindings
    std::string bound(Control control, BindingSlot slot) const override;
    void listen(Control control, BindingSlot slot) override;
    void stopListening() override { listening_.reset(); }
    std::optional<Listening> listening() const override { return listening_; }
    void resetToDefaults() override;

    // Puts name in the slot (swapping with a control that had it), stores the
    // device's bindings and stops listening. False when name is no key (or, for
    // the pad slot, no gamepad input); then nothing changed.
    bool bind(Control control, BindingSlot slot, std::string_view name);

    // The control a key plays, if any.
    std::optional<Control> controlOfKey(std::string_view name) const;
    // The gamepad input that drives control, if any.
    const std::string& padInput(Control control) const { return pad_[index(control)]; }

private:
    using Names = std::array<std::string, kControlCount>;
    static std::size_t index(Control c) { return static_cast<std::size_t>(c); }
    static const Names& defaultKeys(int which);
    static const Names& defaultPad();
    const Names& slots(BindingSlot slot) const;
    std::string& slotText(Control control, BindingSlot slot);
    void store();

    Names keys_ = defaultKeys(0);
    Names secondKeys_ = defaultKeys(1);
    Names pad_ = defaultPad();
    std::optional<Listening> listening_;
    KeyValueStore* store_ = nullptr;
};

}  // namespace wh
