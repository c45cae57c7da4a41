#pragma once
// The aircraft model, kept simple enough to fly with two thumbs: thrust
// along the nose, lift that carries the weight from take-off speed on, a
// flight path that follows the nose, stick pitch, banking with the steering
// (the bank turns the aircraft), and wheels with brakes and nose-wheel
// steering on the ground.

#include "engine/vehicle/DrivingModel.h"
#include "engine/vehicle/Suspension.h"

namespace wh {

class AircraftModel final : public DrivingModel {
public:
    static constexpr float kTakeOffShare = 0.45F;  // take-off speed as a share of topSpeed
    static constexpr float kMaxBankDegrees = 50.0F;
    static constexpr float kMaxPitchDegrees = 40.0F;

    AircraftModel() : suspension_(0.25F) {}
    VehicleKind kind() const override { return VehicleKind::Aircraft; }
    void step(const DriveContext& ctx, const DriveInput& in, bool enabled) override;

    static float takeOffSpeed(const VehicleController& vc);

private:
    Suspension suspension_;
};

}  // namespace wh
