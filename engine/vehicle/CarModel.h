#pragma once
// The car and truck driving model: four sprung wheels, an engine that fades
// out toward the top speed, brakes that turn into reverse once stopped, grip
// that holds the car to its heading (less of it under the handbrake), and
// steering whose turn rate follows the speed, gears, and walls that the car
// glances off (ContactResponse).

#include "engine/vehicle/ContactResponse.h"
#include "engine/vehicle/DrivingModel.h"
#include "engine/vehicle/Gearbox.h"
#include "engine/vehicle/Suspension.h"

namespace wh {

struct CarTuning {
    float minTurnRadius;    // metres, at handling 1
    float maxLateralAccel;  // metres per second squared, at handling 1
    float grip;             // lateral velocity lost per second (exponential rate)
    float handbrakeGrip;
    float reverseShare;  // top speed in reverse, as a share of topSpeed
    float rideHeight;
};

class CarModel final : public DrivingModel {
public:
    explicit CarModel(VehicleKind kind);
    VehicleKind kind() const override { return kind_; }
    void step(const DriveContext& ctx, const DriveInput& in, bool enabled) override;
    void reset() override;
    float steering() const override { return steer_; }
    float engineSpeed() const override { return gearbox_.engineSpeed(); }
    int gear() const override { return gearbox_.gear(); }

    static CarTuning tuning(VehicleKind kind);

private:
    // The ground's frame under the car: its normal, and forward and right along it.
    struct Frame {
        Vec3 n, f, r;
    };
    void senseContacts(const DriveContext& ctx);
    void steerToward(const DriveInput& in, float dt);
    float forwardAfter(const DriveContext& ctx, const DriveInput& in, bool holding, float vF) const;
    void driveWheels(const DriveContext& ctx, const DriveInput& in, bool enabled, const Frame& fr, int wheels);
    void turn(const DriveContext& ctx, const DriveInput& in, const Frame& fr, float vF);
    void keepUpright(const DriveContext& ctx);

    VehicleKind kind_;
    CarTuning tuning_;
    Suspension suspension_;
    Gearbox gearbox_;
    ContactResponse contact_;
    bool sliding_ = false;  // swinging along a wall: the tyres let it slide
    float steer_ = 0.0F;    // -1 .. 1 of full lock
    bool steerByKeys_ = false;
    float upsideDownFor_ = 0.0F;
};

}  // namespace wh
