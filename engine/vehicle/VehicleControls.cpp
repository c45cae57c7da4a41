/*
 * Routes driving input: a vehicle's request goes to the first active signed-up controller,
 * otherwise to the input layer, whose answer then passes through the driving aids. Sign-up order
 * is therefore the priority.
 */
#include "engine/vehicle/VehicleControls.h"

#include <algorithm>

namespace wh {

void VehicleControls::addController(DriveController& controller) {
    // Removing first prevents a double entry and sweeps out empty handles; signing up again moves
    // a controller to the back.
    removeController(controller);
    controllers_.push_back(controller.handle<DriveController>());
}

void VehicleControls::removeController(const DriveController& controller) {
    std::erase_if(controllers_, [&](const Handle<DriveController>& h) { return h.empty() || h.get() == &controller; });
}

DriveInput VehicleControls::driveInput(VehicleController& vehicle) {
    if (DriveController* controller = activeController()) return controller->driveInput(vehicle);
    return aids_.apply(input_.driveInput(scenes_, type_, time_.frameCount()), vehicle);
}

bool VehicleControls::held(Control control) { return input_.held(scenes_, control, time_.frameCount()); }

DriveController* VehicleControls::activeController() const {
    for (const auto& h : controllers_) {
        DriveController* c = h.get();
        if (c != nullptr && c->switchedOn() && c->activeNow() && c->activeAndAlive()) return c;
    }
    return nullptr;
}

}  // namespace wh
