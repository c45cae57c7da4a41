#pragma once
// The aircraft model, kept simple enough to fly with two thumbs: thrust
// along the nose, lift that carries the weight from take-off speed on, a
// flight path that follows the nose, stick pitch, banking with the steering
// (the bank turns the aircraft), and wheels with brakes and nose-wheel
// steering on the ground. It forgives: let go of the stick and the nose comes
// back to level; near the ceiling a gentle push keeps the ground in view; a
// touch of the ground too fast or too steep is a crash that stops it.

#include "engine/vehicle/ContactResponse.h"
#include "engine/vehicle/DrivingModel.h"
#include "engine/vehicle/Suspension.h"

namespace wh {

class AircraftModel final : public DrivingModel {
public:
    static constexpr float kTakeOffShare = 0.45F;  // take-off speed as a share of topSpeed
    static constexpr float kMaxBankDegrees = 50.0F;
    static constexpr float kMaxPitchDegrees = 40.0F;
    static constexpr float kLevelRate = 1.5F;           // per second: the nose back to level, stick let go
    static constexpr float kCeiling = 150.0F;           // metres up: the highest it flies
    static constexpr float kCeilingPushFrom = 120.0F;   // the push down starts here
    static constexpr float kCrashSink = 8.0F;           // metres per second down as the wheels touch
    static constexpr float kCrashPitchDegrees = 20.0F;  // nose down as the wheels touch
    static constexpr float kCrashKnock = 9.0F;          // change of speed from a knock of the airframe

    AircraftModel() : suspension_(0.25F) {}
    VehicleKind kind() const override { return VehicleKind::Aircraft; }
    void step(const DriveContext& ctx, const DriveInput& in, bool enabled) override;
    void reset() override { contact_.forget(); }
    float engineSpeed() const override { return engineSpeed_; }
    bool atCeiling() const override { return atCeiling_; }
    int crashes() const override { return crashes_; }

    static float takeOffSpeed(const VehicleController& vc);

private:
    void senseContacts(const DriveContext& ctx, bool wasGrounded);
    void crash(const DriveContext& ctx, const ContactResponse::Knock& knock);
    Vec3 thrustAndLift(const DriveContext& ctx, float th, Vec3 v) const;
    float pitchRate(const DriveContext& ctx, const DriveInput& in, bool enabled);
    Vec3 roll(const DriveContext& ctx, const DriveInput& in, bool enabled, Vec3& v, float pitch, int wheels) const;
    Vec3 fly(const DriveContext& ctx, const DriveInput& in, bool enabled, Vec3 v, float vF, float pitch) const;

    Suspension suspension_;
    ContactResponse contact_;
    float engineSpeed_ = 0.0F;
    bool atCeiling_ = false;
    int crashes_ = 0;
};

}  // namespace wh
