#pragma once
// Game time: the scaled frame time, its smoothed value and the fixed step.

#include "platform/time.h"

namespace wh {

class GameClock final : public Time {
public:
    static constexpr float kFixedStep = 0.02F;

    float timeScale() const override { return scale_; }
    void setTimeScale(float scale) override { scale_ = scale < 0.0F ? 0.0F : scale; }
    float frameSeconds() const override { return delta_; }
    float realFrameSeconds() const override { return unscaledDelta_; }
    float smoothFrameSeconds() const override { return smooth_; }
    float stepSeconds() const override { return kFixedStep; }
    double time() const override { return time_; }
    long frameCount() const override { return frames_; }
    double realTime() const override { return realTime_; }

    // Start of a frame of dt seconds of real time.
    void beginFrame(float dt);

private:
    float scale_ = 1.0F;
    float delta_ = 0.0F;
    float unscaledDelta_ = 0.0F;
    float smooth_ = 0.0F;
    double time_ = 0.0;
    double realTime_ = 0.0;
    long frames_ = 0;
};

}  // namespace wh
