#include "game/mission/player/AtDrivenVehicle.h"

#include "game/mission/player/DrivenVehicle.h"
#include "platform/runtime.h"

namespace wh {

void AtDrivenVehicle::created() {
    // With nobody driving it stays where it was spawned.
    if (const VehicleController* vehicle = drivenVehicle(runtime().scenes())) {
        transform().setPosition(vehicle->transform().position() + Vec3(0.0F, height, 0.0F));
    }
}

}  // namespace wh
