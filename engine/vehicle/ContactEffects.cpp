/*
 * Polls the driven vehicle's hit count and, when it differs from the count last seen, moves one of
 * two emitters to the latest hit and fires it, so two hits between updates give one puff.
 */
#include "engine/vehicle/ContactEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/vehicle/ActiveVehicle.h"
#include "platform/runtime.h"

namespace wh {

// Strength 5 gives 16 (16.5 cut down); from about 14.4 on it stays at 40.
int ContactEffects::puffFor(float strength) { return std::clamp(static_cast<int>(4.0F + 2.5F * strength), 4, 40); }

void ContactEffects::update() {
    VehicleController* vehicle = watching_.get();
    if (vehicle == nullptr || !drivesNow(*vehicle)) {
        vehicle = findActiveVehicle(runtime().scenes());
        watching_ = vehicle != nullptr ? vehicle->handle<VehicleController>() : Handle<VehicleController>();
        // Hits from before the watch began count as seen, so changing vehicles throws nothing.
        seenHits_ = vehicle != nullptr ? vehicle->hits() : 0;
    }
    if (vehicle == nullptr || vehicle->hits() == seenHits_) return;
    seenHits_ = vehicle->hits();
    const VehicleHit hit = vehicle->lastHit();
    Particles* puff = (hit.strength >= sparksFrom ? sparks : dust).get();
    if (puff == nullptr) return;
    // Out of the knock along the push of what was hit.
    Transform& t = puff->object().transform();
    t.setPosition(hit.point);
    t.setRotation(Quat(Vec3(0.0F, 1.0F, 0.0F), glm::normalize(hit.normal + Vec3(0.0F, 0.6F, 0.0F))));
    puff->emitNow(puffFor(hit.strength));
}

}  // namespace wh
