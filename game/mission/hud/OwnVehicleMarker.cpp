/*
 * Each frame, places its own object above the first child of Vehicles that is itself switched on;
 * with none, it stays put.
 */
#include "game/mission/hud/OwnVehicleMarker.h"

#include <cmath>

#include "platform/runtime.h"

namespace wh {

void OwnVehicleMarker::afterUpdate() {
    const SceneObject* all = Vehicles.get();
    if (all == nullptr) return;
    for (std::size_t i = 0; i < all->childCount(); ++i) {
        const SceneObject* v = all->child(i);
        if (v == nullptr || !v->ownActive()) continue;
        // Swings 0.25 either way, one cycle in about 3.1 seconds.
        const float bob = 0.25F * std::sin(2.0F * static_cast<float>(runtime().time().time()));
        transform().setPosition(v->transform().position() + Vec3(0.0F, Height + bob, 0.0F));
        return;
    }
}

}  // namespace wh
