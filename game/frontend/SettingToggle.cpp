/*
 * Flips one stored preference and shows it on a label. No copy is kept in the component: Toggle
 * writes the opposite of what on() reads, and show() then reads the store again.
 */
#include "game/frontend/SettingToggle.h"

#include "game/frontend/Qor_SoundHandler.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace wh {

void SettingToggle::operations(OperationList<SettingToggle>& op) { op("Toggle", &SettingToggle::Toggle); }

void SettingToggle::created() {
    if (key.empty()) logError("SettingToggle at " + object().path() + ": key is not set; the button stores nothing");
    show();
}

void SettingToggle::Toggle() {
    playClickSound();
    if (key.empty()) return;
    runtime().prefs().setInt(key, on() ? 0 : 1);
    show();
}

// A key that was never stored reads as 0 and so counts as off, as does any stored value other than
// 1.
bool SettingToggle::on() const { return !key.empty() && runtime().prefs().getInt(key, 0) == 1; }

void SettingToggle::show() {
    if (Label* l = label.get()) l->text = on() ? OnText : OffText;
}

}  // namespace wh
