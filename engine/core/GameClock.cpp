#include "engine/core/GameClock.h"

namespace wh {

void GameClock::beginFrame(float dt) {
    unscaledDelta_ = dt;
    delta_ = dt * scale_;
    // A short exponential average, seeded by the first frame.
    smooth_ = frames_ == 0 ? delta_ : smooth_ + (delta_ - smooth_) * 0.2F;
    time_ += delta_;
    realTime_ += dt;
    ++frames_;
}

}  // namespace wh
