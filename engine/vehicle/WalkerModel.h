#pragma once
// The on-foot character: walks (or runs) along its facing, turns on the spot,
// stays upright, and is a solid body, so walls and buildings stop it.

#include "engine/vehicle/DrivingModel.h"

namespace wh {

class WalkerModel final : public DrivingModel {
public:
    static constexpr float kWalkShare = 0.45F;  // walking speed as a share of topSpeed (running)
    static constexpr float kTurnRate = 2.6F;    // radians per second at handling 1

    VehicleKind kind() const override { return VehicleKind::OnFoot; }
    void step(const DriveContext& ctx, const DriveInput& in, bool enabled) override;
};

}  // namespace wh
