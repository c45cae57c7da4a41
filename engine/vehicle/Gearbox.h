#pragma once
// A car's gears. Each gear holds a band of the road speed: the engine speed
// climbs through the band, a shift up drops it into the next, and while the
// clutch is out the engine's pull pauses for a moment.

#include <span>

#include "platform/vehicle.h"

namespace wh {

class Gearbox {
public:
    static constexpr float kIdle = 0.15F;          // engine speed standing still
    static constexpr float kShiftSeconds = 0.22F;  // the clutch out
    static constexpr float kPullWhileShifting = 0.15F;
    static constexpr float kShiftUpAt = 0.9F;    // of a gear's band
    static constexpr float kShiftDownAt = 0.5F;  // of the band of the gear below

    explicit Gearbox(VehicleKind kind);
    // Once a physics step: the road speed as a share of the top speed (its
    // size: reverse uses the first gear) and the throttle.
    void step(float speedShare, float throttle, float dt);
    void reset();

    int gear() const { return gear_ + 1; }
    // 0 stopped .. 1 at the top of a gear, with a little more under load.
    float engineSpeed() const { return engineSpeed_; }
    // The share of the engine's pull that reaches the wheels.
    float pull() const { return shifting_ > 0.0F ? kPullWhileShifting : 1.0F; }

private:
    std::span<const float> tops_;  // top of each gear's band, as a share of the top speed
    int gear_ = 0;
    float shifting_ = 0.0F;
    float engineSpeed_ = kIdle;
};

}  // namespace wh
