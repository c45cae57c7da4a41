#include "engine/vehicle/DrivingAids.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime.h"

namespace wh {

namespace {
bool on(const VehicleController& vehicle, const char* key) { return vehicle.runtime().prefs().getInt(key, 0) == 1; }
}  // namespace

DriveInput DrivingAids::apply(DriveInput in, const VehicleController& vehicle) const {
    if (vehicle.kind != VehicleKind::Car && vehicle.kind != VehicleKind::Truck) return in;
    // The player's own gas or brake always counts as it is.
    if (in.throttle == 0.0F && on(vehicle, Vehicles::kAutoGasKey)) {
        const float below = kCruiseShare * vehicle.topSpeed - vehicle.forwardSpeed();
        in.throttle = std::clamp(below, 0.0F, 1.0F);
    }
    // Steering of the player's own wins outright; reversing is left alone, as
    // the lean would turn the wrong way.
    if (in.steer == 0.0F && in.throttle >= 0.0F && vehicle.forwardSpeed() >= 0.0F && guide_ &&
        on(vehicle, Vehicles::kSteeringAssistKey)) {
        in.steer = leanToward(vehicle);
        in.steerByKeys = false;
    }
    return in;
}

float DrivingAids::leanToward(const VehicleController& vehicle) const {
    const Transform& t = vehicle.transform();
    Vec3 to = *guide_ - t.position();
    to.y = 0.0F;
    if (glm::length(to) < 1.0F) return 0.0F;
    const float angle = std::atan2(glm::dot(to, t.right()), glm::dot(to, t.forward()));
    return std::clamp(angle * kSteerPerRadian, -kMostSteer, kMostSteer);
}

}  // namespace wh
