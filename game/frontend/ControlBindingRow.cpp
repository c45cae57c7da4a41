/*
 * Shows one control's two keys and pad input in a settings row and lets the player choose new
 * ones. A button click only starts listening; the labels then follow the bindings, which are read
 * again every frame.
 */
#include "game/frontend/ControlBindingRow.h"

#include "game/frontend/Qor_SoundHandler.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace wh {

void ControlBindingRow::operations(OperationList<ControlBindingRow>& op) {
    op("ChooseKey", &ControlBindingRow::ChooseKey);
    op("ChooseSecondKey", &ControlBindingRow::ChooseSecondKey);
    op("ChoosePad", &ControlBindingRow::ChoosePad);
}

// An action that matches no control name leaves control_ empty: the error is logged once, the
// buttons still click but bind nothing, and the labels keep their text. The call to update() fills
// the labels straight away.
void ControlBindingRow::created() {
    const auto names = enumNames(Control{});
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (action == names[i]) control_ = static_cast<Control>(i);
    }
    if (!control_) logError("ControlBindingRow at " + object().path() + ": \"" + action + "\" is no control");
    update();
}

void ControlBindingRow::ChooseKey() { choose(BindingSlot::Key); }
void ControlBindingRow::ChooseSecondKey() { choose(BindingSlot::SecondKey); }
void ControlBindingRow::ChoosePad() { choose(BindingSlot::Pad); }

void ControlBindingRow::choose(BindingSlot slot) {
    playClickSound();
    if (control_) runtime().vehicles().bindings().listen(*control_, slot);
}

// The bindings change from the window's keys, so every frame shows them anew.
void ControlBindingRow::update() {
    show(keyLabel, BindingSlot::Key);
    show(secondKeyLabel, BindingSlot::SecondKey);
    show(padLabel, BindingSlot::Pad);
}

void ControlBindingRow::show(Handle<Label>& label, BindingSlot slot) const {
    Label* l = label.get();
    if (l == nullptr || !control_) return;
    const InputBindings& bindings = runtime().vehicles().bindings();
    const auto waiting = bindings.listening();
    // Both control and slot must match, so of all the rows only the label being chosen shows the
    // prompt.
    if (waiting && waiting->control == *control_ && waiting->slot == slot) {
        l->text = slot == BindingSlot::Pad ? PadListeningText : ListeningText;
        return;
    }
    const std::string name = bindings.bound(*control_, slot);
    l->text = name.empty() ? NoneText : name;
}

}  // namespace wh
