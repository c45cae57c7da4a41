// The vehicle camera of platform/vehicle.h.

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/vehicle/ActiveVehicle.h"
#include "platform/vehicle.h"

namespace wh {

namespace {
constexpr Vec3 kWorldUp(0.0F, 1.0F, 0.0F);
constexpr float kFollowRate = 6.0F;     // per second
constexpr float kSnapDistance = 25.0F;  // farther than this (a transport), jump there
constexpr float kLookHeight = 1.2F;
}  // namespace

void VehicleCamera::afterUpdate() {
    VehicleController* target = following_.get();
    if (target == nullptr || !drivesNow(*target)) {
        target = findActiveVehicle(runtime().scenes());
        if (target != following_.get()) placed_ = false;
        following_ = target != nullptr ? target->handle<VehicleController>() : Handle<VehicleController>();
    }
    if (target == nullptr) return;
    const Transform& t = target->transform();
    // Behind and above by the offset, turning with the vehicle's heading only,
    // so that pitch and roll do not swing the view.
    Vec3 heading = t.forward();
    heading.y = 0.0F;
    if (glm::length(heading) < 1e-4F) heading = Vec3(0.0F, 0.0F, 1.0F);
    const Quat yaw = glm::quatLookAtLH(glm::normalize(heading), kWorldUp);
    const Vec3 wanted = t.position() + yaw * thirdPersonOffset;
    Transform& self = transform();
    const float dt = runtime().time().frameSeconds();
    Vec3 at = wanted;
    if (placed_ && glm::length(self.position() - wanted) < kSnapDistance) {
        at = glm::mix(self.position(), wanted, 1.0F - std::exp(-kFollowRate * dt));
    }
    self.setPosition(at);
    self.lookAt(t.position() + kWorldUp * kLookHeight);
    placed_ = true;
}

}  // namespace wh
