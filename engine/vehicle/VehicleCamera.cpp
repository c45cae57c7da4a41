// The vehicle camera of platform/vehicle.h.

#include <algorithm>
#include <cmath>

#include "engine/vehicle/ActiveVehicle.h"
#include "engine/vehicle/WaterSource.h"
#include "platform/drawing.h"
#include "platform/physics.h"
#include "platform/runtime.h"
#include "platform/vehicle.h"

namespace wh {

namespace {
constexpr Vec3 kWorldUp(0.0F, 1.0F, 0.0F);
// The spring holds the offset from the vehicle, not a world position, so
// speed alone never stretches the distance; turns swing the view round.
constexpr float kSpringRate = 5.0F;     // per second, critically damped
constexpr float kSnapDistance = 25.0F;  // farther than this (a transport), jump there
constexpr float kLookHeight = 1.2F;
constexpr float kClearance = 0.35F;  // kept between the lens and any wall
constexpr float kMinReach = 0.6F;
constexpr float kReachOutRate = 6.0F;  // metres per second back out once clear
constexpr float kWidestAt = 100.0F / 3.6F;
constexpr float kWidenRate = 3.0F;  // per second
// Over the shoulder while the hose flows: out to the side of the hand, lower
// and nearer, aimed farther ahead where the water lands.
constexpr Vec3 kShoulderShift(1.1F, -0.7F, 1.6F);
constexpr Vec3 kShoulderAim(0.4F, -0.6F, 4.0F);
constexpr float kShoulderRate = 4.0F;  // per second

// Exact step of a critically damped spring toward goal.
void springTo(Vec3& value, Vec3& velocity, Vec3 goal, float dt) {
    const Vec3 d = value - goal;
    const Vec3 j = velocity + kSpringRate * d;
    const float e = std::exp(-kSpringRate * dt);
    value = goal + (d + j * dt) * e;
    velocity = (velocity - j * (kSpringRate * dt)) * e;
}

bool spraying(const SceneObject& o) {
    if (!o.live()) return false;
    if (const auto* w = o.find<WaterSource>(); w != nullptr && w->flowing()) return true;
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        const SceneObject* child = o.child(i);
        if (child != nullptr && spraying(*child)) return true;
    }
    return false;
}

RigidBody* bodyOf(const VehicleController& vc) {
    if (RigidBody* rb = vc.object().find<RigidBody>()) return rb;
    return vc.object().findAbove<RigidBody>();
}
}  // namespace

void VehicleCamera::afterUpdate() {
    VehicleController* target = following_.get();
    if (target == nullptr || !drivesNow(*target)) {
        target = findActiveVehicle(runtime().scenes());
        if (target != following_.get()) placed_ = false;
        if (target != nullptr && !placed_) seenHits_ = target->hits();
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
    const Vec3 goal = yaw * thirdPersonOffset;
    // The aim swings round on the same spring as the offset, so a walker
    // turning on the spot does not whip the view.
    const Vec3 aimGoal = yaw * Vec3(0.0F, 0.0F, lookAhead);
    Transform& self = transform();
    const float dt = runtime().time().frameSeconds();
    if (!placed_ || glm::length(self.position() - (t.position() + goal)) > kSnapDistance) {
        offset_ = goal;
        offsetVelocity_ = Vec3(0.0F);
        aim_ = aimGoal;
        aimVelocity_ = Vec3(0.0F);
        reach_ = -1.0F;
    } else {
        springTo(offset_, offsetVelocity_, goal, dt);
        springTo(aim_, aimVelocity_, aimGoal, dt);
    }
    const Vec3 pivot = t.position() + kWorldUp * kLookHeight;
    self.setPosition(keepClear(*target, pivot, t.position() + offset_, dt));
    self.lookAt(pivot + aim_);
    self.setPosition(self.position() + shake(*target, dt));
    widen(*target, dt);
    overShoulder(*target, yaw, pivot, dt);
    placed_ = true;
}

void VehicleCamera::overShoulder(VehicleController& target, Quat yaw, Vec3 pivot, float dt) {
    const float want = target.kind == VehicleKind::OnFoot && spraying(target.object()) ? 1.0F : 0.0F;
    shoulder_ = placed_ ? shoulder_ + (want - shoulder_) * (1.0F - std::exp(-kShoulderRate * dt)) : want;
    if (shoulder_ < 1e-3F) shoulder_ = 0.0F;
    if (shoulder_ == 0.0F) return;
    const Transform& self = transform();
    Vec3 lens = self.position() + yaw * (kShoulderShift * shoulder_);
    // Kept out of walls as the followed lens is: pulled back towards where it was drawn from.
    if (Physics* world = runtime().physics()) {
        for (int i = 0; i < 6 && world->touchesSolid(lens, kClearance, bodyOf(target)); ++i) {
            lens = glm::mix(lens, self.position(), 0.4F);
        }
    }
    const Vec3 look = pivot + aim_ + yaw * (kShoulderAim * shoulder_);
    lensPosition_ = lens;
    lensRotation_ = glm::quatLookAtLH(glm::normalize(look - lens), kWorldUp);
}

Vec3 VehicleCamera::keepClear(VehicleController& target, Vec3 pivot, Vec3 wanted, float dt) {
    const Vec3 out = wanted - pivot;
    const float length = glm::length(out);
    Physics* world = runtime().physics();
    if (world == nullptr || length < 1e-3F) return wanted;
    const Vec3 dir = out / length;
    const RigidBody* own = bodyOf(target);
    float allowed = length;
    if (auto hit = world->raycast(pivot, wanted + dir * kClearance, own)) {
        allowed = std::max(hit->distance - kClearance, kMinReach);
    }
    // In at once when something comes between, back out gently once it is gone.
    reach_ = reach_ < 0.0F || allowed < reach_ ? allowed : std::min(allowed, reach_ + kReachOutRate * dt);
    Vec3 at = pivot + dir * std::min(reach_, length);
    // The ray finds walls ahead of the lens; the ball finds a post or an eave beside it.
    for (int i = 0; i < 6 && world->touchesSolid(at, kClearance, own); ++i) at = glm::mix(at, pivot, 0.3F);
    return at;
}

void VehicleCamera::widen(const VehicleController& target, float dt) {
    Camera* lens = object().find<Camera>();
    if (lens == nullptr) return;
    if (baseFieldOfView_ < 0.0F) baseFieldOfView_ = lens->fieldOfView;
    const float share = std::clamp(std::abs(target.forwardSpeed()) / kWidestAt, 0.0F, 1.0F);
    // Reduced motion, a setting the player stores: the view keeps still at any speed.
    const bool still = runtime().prefs().getInt(kReducedMotionKey, 0) == 1;
    const float want = baseFieldOfView_ + (still ? 0.0F : speedWidening * share);
    lens->fieldOfView += (want - lens->fieldOfView) * (1.0F - std::exp(-kWidenRate * dt));
}

}  // namespace wh
