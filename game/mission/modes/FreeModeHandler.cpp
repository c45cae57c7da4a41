/*
 * Puts the scene into its driving state on the first frame: car canvas and camera on, on-foot
 * character off, controllers of the listed vehicles enabled. References are checked one by one, so
 * a missing one leaves the other steps running.
 */
#include "game/mission/modes/FreeModeHandler.h"

#include <string>

#include "platform/vehicle.h"

namespace wh {

void FreeModeHandler::firstFrame() {
    if (SceneObject* canvas = refs_.need(*this, CarCanvas, "CarCanvas")) canvas->setActive(true);
    if (SceneObject* camera = refs_.need(*this, CarCamera, "CarCamera")) camera->setActive(true);
    if (SceneObject* onFoot = refs_.need(*this, ThirdPersonPlayer, "ThirdPersonPlayer")) onFoot->setActive(false);
    for (std::size_t i = 0; i < Players.size(); ++i) {
        const std::string field = "Players[" + std::to_string(i) + "]";
        SceneObject* vehicle = refs_.need(*this, Players[i], field);
        if (vehicle == nullptr) continue;
        if (auto* controller = vehicle->find<VehicleController>()) {
            // Enables the component only; the vehicle object's own active state is not touched
            // here.
            controller->setEnabled(true);
        } else {
            refs_.report(*this, field, "carries no VehicleController; skipped");
        }
    }
}

}  // namespace wh
