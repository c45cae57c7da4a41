/*
 * Keeps the stored rate, the running rate and the label in step. Start-up and toggle both end in
 * apply, and the toggle stores the new rate before applying it.
 */
#include "game/frontend/FrameRateChoice.h"

#include "game/frontend/Qor_SoundHandler.h"
#include "platform/runtime.h"

namespace wh {

void FrameRateChoice::operations(OperationList<FrameRateChoice>& op) {
    op("ToggleFrameRate", &FrameRateChoice::ToggleFrameRate);
}

void FrameRateChoice::created() { apply(stored()); }

void FrameRateChoice::ToggleFrameRate() {
    playClickSound();
    const int rate = stored() == kBattery ? kSmooth : kBattery;
    runtime().prefs().setInt(kKey, rate);
    apply(rate);
}

// Folds a missing key or a value such as 45 into 60, so callers see one of two rates and the
// toggle can flip between them.
int FrameRateChoice::stored() const { return runtime().prefs().getInt(kKey, kSmooth) == kBattery ? kBattery : kSmooth; }

void FrameRateChoice::apply(int rate) {
    runtime().os().setFrameRate(rate);
    if (Label* l = label.get()) l->text = rate == kBattery ? BatteryText : SmoothText;
}

}  // namespace wh
