/*
 * Watches the driven aircraft each frame to switch two HUD words, and puts it back on course on
 * request. update() compares the aircraft's crash count with the last one seen; ResetFlight()
 * hides the crash word and moves the aircraft to the approach of the first live FlyingMode_ point,
 * or to the runway when none is left.
 */
#include "game/mission/modes/FlightRecovery.h"

#include <algorithm>
#include <cmath>

#include "game/mission/modes/FlyingMode_.h"
#include "game/mission/player/DrivenVehicle.h"
#include "platform/physics.h"
#include "platform/runtime.h"
#include "platform/vehicle.h"

namespace wh {

namespace {
constexpr Vec3 kWorldUp(0.0F, 1.0F, 0.0F);
constexpr float kLowestReset = 30.0F;  // metres up, clear of the roofs

VehicleController* drivenAircraft(SceneService& scenes) {
    VehicleController* vc = drivenVehicle(scenes);
    return vc != nullptr && vc->kind == VehicleKind::Aircraft ? vc : nullptr;
}
}  // namespace

void FlightRecovery::operations(OperationList<FlightRecovery>& op) { op("ResetFlight", &FlightRecovery::ResetFlight); }

void FlightRecovery::update() {
    const VehicleController* plane = drivenAircraft(runtime().scenes());
    refs_.setActive(*this, CeilingWord, "CeilingWord", plane != nullptr && plane->atCeiling());
    if (plane == nullptr) return;
    // The first aircraft seen only sets the baseline, so its earlier crashes raise no word; -1
    // means no count taken yet.
    if (seenCrashes_ < 0) seenCrashes_ = plane->crashes();
    if (plane->crashes() != seenCrashes_) {
        seenCrashes_ = plane->crashes();
        refs_.setActive(*this, CrashWord, "CrashWord", true);
    }
}

void FlightRecovery::ResetFlight() {
    VehicleController* plane = drivenAircraft(runtime().scenes());
    if (plane == nullptr) return;
    refs_.setActive(*this, CrashWord, "CrashWord", false);
    const auto& points = runtime().scenes().liveOfType<FlyingMode_>();
    if (points.empty()) {
        // The course is flown: back to the runway's start, standing.
        if (SceneObject* runway = refs_.need(*this, Runway, "Runway")) {
            plane->transport(runway->transform().position(), runway->transform().rotation());
        }
        return;
    }
    // In the air before the point it flies for, heading for it.
    const Vec3 point = points.front()->transform().position();
    Vec3 dir = point - plane->transform().position();
    dir.y = 0.0F;
    // Within a metre of the point on the level there is no dependable direction, and normalizing a
    // zero vector would give NaN, so +Z stands in.
    dir = glm::length(dir) > 1.0F ? glm::normalize(dir) : Vec3(0.0F, 0.0F, 1.0F);
    // With BackFromPoint at 150, a point at (0, 20, 400) approached along +Z gives (0, 20, 250),
    // which the next line lifts to height 30.
    Vec3 at = point - dir * BackFromPoint;
    at.y = std::max(point.y, kLowestReset);
    plane->transport(at, glm::quatLookAtLH(dir, kWorldUp));
    // The rigid body may sit on the aircraft's object or on one above it; with neither, the
    // aircraft is moved but given no speed.
    RigidBody* body = plane->object().find<RigidBody>();
    if (body == nullptr) body = plane->object().findAbove<RigidBody>();
    if (body != nullptr) body->setVelocity(dir * (CruiseShare * plane->topSpeed));
}

}  // namespace wh
