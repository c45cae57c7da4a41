#include "game/frontend/ControlChoiceMarks.h"

#include "platform/runtime.h"

namespace wh {

namespace {
constexpr const char* kControlKey = "Ok";
constexpr int kButtons = 2;
constexpr int kWheel = 1;
}  // namespace

void ControlChoiceMarks::update() {
    const int chosen = runtime().prefs().getInt(kControlKey, 0);
    if (Image* face = ButtonsFace.get()) face->color = chosen == kButtons ? ChosenColor : PlainColor;
    if (Image* face = WheelFace.get()) face->color = chosen == kWheel ? ChosenColor : PlainColor;
}

}  // namespace wh
