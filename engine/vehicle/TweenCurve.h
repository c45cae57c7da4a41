#pragma once
// How a tween looks at its progress, for the window: the label grows by the
// punch and settles back, and fades in over the first third.

#include <algorithm>
#include <cmath>

#include "platform/tween.h"

namespace wh {

inline float tweenScale(float progress, float punch) {
    const float p = std::clamp(progress, 0.0F, 1.0F);
    return 1.0F + punch * std::sin(p * 3.14159265F) * (1.0F - p * 0.5F);
}

inline float tweenAlpha(float progress) { return std::clamp(progress * 3.0F, 0.0F, 1.0F); }

inline float tweenScale(const Tween& t) { return tweenScale(t.progress(), t.punch); }
inline float tweenAlpha(const Tween& t) { return tweenAlpha(t.progress()); }

}  // namespace wh
