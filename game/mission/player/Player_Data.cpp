/*
 * Walks the vehicle list in order, stops at the first live entry and hands the camera the offset
 * stored at the same index. When no live vehicle is reached, the camera's offset is left alone.
 */
#include "game/mission/player/Player_Data.h"

#include <string>

namespace wh {

void Player_Data::afterUpdate() {
    for (std::size_t i = 0; i < kVehiclesExamined; ++i) {
        if (i >= Player.size()) {
            // The list is shorter than the vehicles examined: the rest count as inactive.
            refs_.report(
                *this, "Player",
                "has " + std::to_string(Player.size()) + " entries, needs " + std::to_string(kVehiclesExamined));
            return;
        }
        const std::string field = "Player[" + std::to_string(i) + "]";
        SceneObject* vehicle = refs_.need(*this, Player[i], field);
        // An unset entry is passed over like an inactive one: with 0 unset, 1 inactive and 2 live,
        // player_pos[2] is used.
        if (vehicle == nullptr || !vehicle->live()) continue;
        if (i >= player_pos.size()) {
            refs_.report(*this, "player_pos", "has no entry " + std::to_string(i) + "; offset kept");
            return;
        }
        if (VehicleCamera* camera = refs_.need(*this, cam, "cam")) camera->setThirdPersonOffset(player_pos[i]);
        return;
    }
}

}  // namespace wh
