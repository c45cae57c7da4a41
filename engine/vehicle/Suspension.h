#pragma once
// Four springy wheels under a body: rays cast down from the corners of its
// colliders push it up, so it rides over seams, kerbs and ramps instead of
// scraping along them.

#include <array>

#include "engine/vehicle/DrivingModel.h"
#include "platform/math.h"

namespace wh {

class Suspension {
public:
    // rideHeight: the gap under the colliders at rest, in metres.
    explicit Suspension(float rideHeight) : rideHeight_(rideHeight) {}

    // Casts the wheels and adds their forces to the body. Returns how many
    // wheels touch the ground.
    int step(const DriveContext& ctx);

    int contacts() const { return contacts_; }
    // The mean normal of the ground under the touching wheels.
    Vec3 groundNormal() const { return normal_; }

private:
    void fit(const DriveContext& ctx);

    float rideHeight_;
    bool fitted_ = false;
    std::array<Vec3, 4> mounts_{};  // in the body's frame, inside the colliders
    float length_ = 1.0F;           // of each ray from its mount
    float droop_ = 0.3F;            // how far a wheel hangs below its rest point
    int contacts_ = 0;
    Vec3 normal_{0.0F, 1.0F, 0.0F};
};

}  // namespace wh
