#pragma once
// A driving model turns a controller's inputs into changes of its rigid
// body's velocity, once per physics step, before integration.

#include <memory>

#include "platform/physics.h"
#include "platform/vehicle.h"

namespace wh {

struct DriveContext {
    VehicleController& controller;
    RigidBody& body;
    const Physics* world;  // nullptr: no ground to find
    float dt;
};

class DrivingModel {
public:
    virtual ~DrivingModel() = default;
    virtual VehicleKind kind() const = 0;
    // enabled false: nobody drives; the vehicle holds still where it can.
    virtual void step(const DriveContext& ctx, const DriveInput& in, bool enabled) = 0;
    // After a transport: forget what was in motion.
    virtual void reset() {}

    bool grounded() const { return grounded_; }
    float forwardSpeed() const { return forwardSpeed_; }
    // How far the front wheels are turned, -1 full left .. 1 full right.
    virtual float steering() const { return 0.0F; }
    virtual float engineSpeed() const { return 0.0F; }
    virtual int gear() const { return 0; }
    virtual bool atCeiling() const { return false; }
    virtual int crashes() const { return 0; }
    int hits() const { return hits_; }
    const VehicleHit& lastHit() const { return hit_; }

    static std::unique_ptr<DrivingModel> make(VehicleKind kind);

protected:
    void noteHit(const VehicleHit& hit) {
        hit_ = hit;
        ++hits_;
    }

    bool grounded_ = false;
    float forwardSpeed_ = 0.0F;

private:
    VehicleHit hit_;
    int hits_ = 0;
};

// Moves value toward target by at most maxStep.
inline float approach(float value, float target, float maxStep) {
    if (value < target) return value + maxStep < target ? value + maxStep : target;
    return value - maxStep > target ? value - maxStep : target;
}

}  // namespace wh
