#include "engine/vehicle/Gearbox.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace wh {

namespace {
// Short low gears, a long top; a truck has one more.
constexpr std::array<float, 5> kCarTops = {0.22F, 0.42F, 0.62F, 0.82F, 1.05F};
constexpr std::array<float, 6> kTruckTops = {0.17F, 0.32F, 0.48F, 0.65F, 0.83F, 1.05F};
constexpr float kLoad = 0.06F;  // the throttle lifts the engine speed a little
}  // namespace

Gearbox::Gearbox(VehicleKind kind) {
    if (kind == VehicleKind::Truck) {
        tops_ = kTruckTops;
    } else {
        tops_ = kCarTops;
    }
}

void Gearbox::reset() {
    gear_ = 0;
    shifting_ = 0.0F;
    engineSpeed_ = kIdle;
}

void Gearbox::step(float speedShare, float throttle, float dt) {
    const float share = std::fabs(speedShare);
    const int last = static_cast<int>(tops_.size()) - 1;
    shifting_ = std::max(0.0F, shifting_ - dt);
    const bool forward = speedShare >= 0.0F;
    if (forward && gear_ < last && share > kShiftUpAt * tops_[gear_]) {
        ++gear_;
        shifting_ = kShiftSeconds;
    } else if (gear_ > 0 && (share < kShiftDownAt * tops_[gear_ - 1] || !forward)) {
        --gear_;  // down without a pause: the player is slowing
    }
    const float band = std::clamp(share / tops_[gear_], 0.0F, 1.0F);
    const float load = shifting_ > 0.0F ? 0.0F : kLoad * std::clamp(std::fabs(throttle), 0.0F, 1.0F);
    engineSpeed_ = std::min(1.0F, kIdle + (1.0F - kIdle) * band * 0.92F + load);
}

}  // namespace wh
