#include "engine/render/ViewScaleController.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderQuality.h"

namespace wh {

namespace {

// Over this share of the budget a run steps down; far over it, by two steps.
constexpr double kOver = 0.9;
constexpr double kFarOver = 1.3;
// A step up must be predicted to stay under this share.
constexpr double kUpTo = 0.75;
// What multisampling costs over the edge smoothing pass, measured on the
// software driver at High (about 1.8 times the frame); a guess on the high
// side keeps it from coming back only to go again.
constexpr double kSamplesCost = 1.9;
constexpr int kMostCalmNeeded = 24;
// A step up taken back within this many runs was a mistake.
constexpr int kShortLived = 6;

}  // namespace

void ViewScaleController::setLevel(const RenderQuality& quality) {
    const bool samples = quality.samples > 0;
    const float floor = std::min(quality.floorScale, quality.resolutionScale);
    if (quality.resolutionScale == best_ && floor == floor_ && samples == levelSamples_) return;
    best_ = quality.resolutionScale;
    floor_ = floor;
    levelSamples_ = samples;
    reset();
}

void ViewScaleController::reset() {
    choice_ = Choice{best_, levelSamples_};
    calmNeeded_ = 3;
    sinceUp_ = -1;
    restart();
}

void ViewScaleController::restart() {
    filled_ = 0;
    calm_ = 0;
    settle_ = 1;
}

void ViewScaleController::frame(double costMs, double budgetMs) {
    if (budgetMs <= 0.0) return;
    run_[filled_++] = costMs;
    if (filled_ < kRun) return;
    filled_ = 0;
    if (settle_ > 0) {
        --settle_;
        return;
    }
    auto middle = run_.begin() + static_cast<std::ptrdiff_t>(kRun / 2);
    std::nth_element(run_.begin(), middle, run_.end());
    decide(*middle / budgetMs);
}

void ViewScaleController::decide(double load) {
    if (sinceUp_ >= 0) ++sinceUp_;
    if (load > kOver) {
        calm_ = 0;
        stepDown(load);
        return;
    }
    if (++calm_ < calmNeeded_) return;
    calm_ = 0;
    if (stepUp(load)) sinceUp_ = 0;
}

void ViewScaleController::stepDown(double load) {
    const Choice before = choice_;
    if (choice_.multisampled) {
        choice_.multisampled = false;
    } else {
        const float step = load > kFarOver ? 2.0F * kStep : kStep;
        choice_.scale = std::max(floor_, choice_.scale - step);
    }
    if (choice_ == before) return;
    // Climbing back too soon: wait twice as long before the next try.
    if (sinceUp_ >= 0 && sinceUp_ <= kShortLived) calmNeeded_ = std::min(kMostCalmNeeded, calmNeeded_ * 2);
    sinceUp_ = -1;
    restart();
}

bool ViewScaleController::stepUp(double load) {
    // The view's cost goes with its pixels; the rest of the frame is taken
    // as if it did too, which errs on the side of staying.
    if (choice_.scale < best_) {
        const float next = std::min(best_, choice_.scale + kStep);
        const double ratio = static_cast<double>(next) / static_cast<double>(choice_.scale);
        if (load * ratio * ratio > kUpTo) return false;
        choice_.scale = next;
    } else if (levelSamples_ && !choice_.multisampled) {
        if (load * kSamplesCost > kUpTo) return false;
        choice_.multisampled = true;
    } else {
        calmNeeded_ = std::max(3, calmNeeded_ - 1);
        return false;
    }
    restart();
    return true;
}

}  // namespace wh
