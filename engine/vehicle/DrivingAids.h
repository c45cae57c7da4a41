#pragma once
// The driving aids of the accessibility settings (see Vehicles), applied to
// the player's own inputs before they reach a car or truck.

#include <optional>

#include "platform/vehicle.h"

namespace wh {

class DrivingAids {
public:
    // Strongest lean of the steering assist: enough to take a town corner at
    // the cruise of automatic gas; any steer of the player's own replaces it.
    static constexpr float kMostSteer = 0.7F;
    static constexpr float kSteerPerRadian = 1.5F;
    // Automatic gas holds this share of the top speed, a pace one hand can
    // steer through the town's corners; the player's own gas goes faster.
    static constexpr float kCruiseShare = 0.4F;

    void setGuide(std::optional<Vec3> point) { guide_ = point; }
    const std::optional<Vec3>& guide() const { return guide_; }

    // The player's inputs for vehicle with the aids switched on by the store.
    DriveInput apply(DriveInput in, const VehicleController& vehicle) const;

private:
    float leanToward(const VehicleController& vehicle) const;

    std::optional<Vec3> guide_;
};

}  // namespace wh
