#include "game/frontend/ControlChoiceMarks.h"

#include "platform/runtime.h"

namespace wh {

void ControlChoiceMarks::update() {
    // The controls in use: the stored choice once made, the buttons before.
    const bool wheel = runtime().vehicles().controlType() == ControlType::SteeringWheel;
    if (Image* face = ButtonsFace.get()) face->color = wheel ? PlainColor : ChosenColor;
    if (Image* face = WheelFace.get()) face->color = wheel ? ChosenColor : PlainColor;
}

}  // namespace wh
