#include "engine/vehicle/ControlSettings.h"

#include <algorithm>

namespace wh {

void ControlSettings::addController(DriveController& controller) {
    removeController(controller);
    controllers_.push_back(controller.handle<DriveController>());
}

void ControlSettings::removeController(const DriveController& controller) {
    std::erase_if(controllers_, [&](const Handle<DriveController>& h) { return h.empty() || h.get() == &controller; });
}

DriveInput ControlSettings::driveInput(VehicleController& vehicle) {
    if (DriveController* controller = activeController()) return controller->driveInput(vehicle);
    return aids_.apply(input_.driveInput(scenes_, type_, time_.frameCount()), vehicle);
}

bool ControlSettings::held(Control control) { return input_.held(scenes_, control, time_.frameCount()); }

DriveController* ControlSettings::activeController() const {
    for (const auto& h : controllers_) {
        DriveController* c = h.get();
        if (c != nullptr && c->switchedOn() && c->activeNow() && c->activeAndAlive()) return c;
    }
    return nullptr;
}

}  // namespace wh
