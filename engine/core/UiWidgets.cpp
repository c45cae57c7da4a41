/*
 * Keeps widget values within limits and fires events for accepted clicks and real value changes.
 */
#include <algorithm>
#include <cmath>

#include "platform/ui.h"

namespace wh {

void Image::setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0F, 1.0F); }

void Button::click() {
    if (!interactable || !activeAndAlive()) return;
    onClick.fire();
}

void Button::operations(OperationList<Button>& op) { op("click", &Button::click); }

void Slider::setValueWithoutNotify(float v) {
    // The limits may come in either order: with minValue 10 and maxValue 0, 12 becomes 10.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) v = std::round(v);
    value_ = v;
}

void Slider::setValue(float v) {
    const float before = value_;
    setValueWithoutNotify(v);
    if (value_ != before) onValueChanged.fire();
}

}  // namespace wh
