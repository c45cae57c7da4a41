/*
 * Each frame, hands the vehicles a point on the map's way, LookAhead along it from the player, or
 * none without a map, a driven vehicle or a way.
 */
#include "game/mission/hud/SteeringGuide.h"

#include <optional>

#include "game/mission/player/DrivenVehicle.h"
#include "platform/runtime.h"
#include "platform/vehicle.h"

namespace wh {

Vec3 SteeringGuide::ahead(Vec3 from, const std::vector<Vec3>& way, float lookAhead) {
    Vec3 at = from;
    float left = lookAhead;
    for (const Vec3 next : way) {
        Vec3 leg = next - at;
        leg.y = 0.0F;
        const float length = glm::length(leg);
        // With 20 to go and legs of 12 and 30, 8 remain: the point lies 8/30 along the second leg.
        if (length >= left) return at + leg * (left / length);
        left -= length;
        at = next;
    }
    return at;
}

void SteeringGuide::afterUpdate() {
    Minimap* map = refs_.need(*this, Map, "Map");
    VehicleController* player = drivenVehicle(runtime().scenes());
    std::optional<Vec3> guide;
    if (map != nullptr && player != nullptr && !map->way().empty()) {
        guide = ahead(player->transform().position(), map->way(), LookAhead);
    }
    runtime().vehicles().setSteeringGuide(guide);
}

// Otherwise the last point set would outlast this component's updates.
void SteeringGuide::deactivated() { runtime().vehicles().setSteeringGuide(std::nullopt); }

}  // namespace wh
