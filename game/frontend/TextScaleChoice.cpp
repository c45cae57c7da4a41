/*
 * Steps the stored text size through a fixed list and shows the result on a label, which is
 * rebuilt from the store after each change.
 */
#include "game/frontend/TextScaleChoice.h"

#include <array>

#include "game/frontend/Qor_SoundHandler.h"
#include "platform/runtime.h"

namespace wh {

namespace {
constexpr std::array kSteps{100, 125, 150};
}  // namespace

void TextScaleChoice::operations(OperationList<TextScaleChoice>& op) {
    op("NextTextScale", &TextScaleChoice::NextTextScale);
}

void TextScaleChoice::created() { show(); }

void TextScaleChoice::NextTextScale() {
    playClickSound();
    const int now = textScalePercent(runtime().prefs());
    // Starting from the first step gives the wrap-around: 100 finds 125, but 150 finds nothing
    // larger and goes back to 100. A stored value between steps, such as 110, moves up to 125.
    int next = kSteps.front();
    for (int step : kSteps) {
        if (step > now) {
            next = step;
            break;
        }
    }
    runtime().prefs().setInt(kTextScaleKey, next);
    show();
}

void TextScaleChoice::show() {
    if (Label* l = label.get()) l->text = Caption + ": " + std::to_string(textScalePercent(runtime().prefs())) + " %";
}

}  // namespace wh
