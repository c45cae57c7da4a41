// The tween of platform/tween.h. It runs on unscaled time, so that a label
// still animates while the game is paused.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/runtime.h"
#include "platform/tween.h"

namespace wh {

void Tween::restart() { startedAt_ = runtime().time().realTime(); }

float Tween::progress() const {
    if (startedAt_ < 0.0 || duration <= 0.0F) return 1.0F;
    const double elapsed = runtime().time().realTime() - startedAt_;
    return static_cast<float>(std::clamp(elapsed / duration, 0.0, 1.0));
}

float Tween::scale() const {
    const float p = progress();
    return p < 1.0F ? 1.0F + punch * std::sin(std::numbers::pi_v<float> * p) : 1.0F;
}

float Tween::alpha() const { return progress(); }

void Tween::operations(OperationList<Tween>& op) { op("restart", &Tween::restart); }

}  // namespace wh
