/*
 * Chooses who drives: the first usable autopilot in registration order, whose steering skips the
 * driving aids, or else the player's merged input with the aids applied.
 */
#include "engine/vehicle/ControlSettings.h"

#include <algorithm>

#include "engine/vehicle/Autopilot.h"

namespace wh {

void ControlSettings::addAutopilot(Autopilot& autopilot) {
    // Removing first keeps one entry per autopilot; registering again moves it to the back, behind
    // the others.
    removeAutopilot(autopilot);
    autopilots_.push_back(autopilot.handle<Autopilot>());
}

void ControlSettings::removeAutopilot(const Autopilot& autopilot) {
    // Empty handles are dropped in the same pass, so every add or remove also tidies the list.
    std::erase_if(autopilots_, [&](const Handle<Autopilot>& h) { return h.empty() || h.get() == &autopilot; });
}

DriveInput ControlSettings::driveInput(VehicleController& vehicle) {
    if (Autopilot* pilot = activeAutopilot()) return pilot->steer(vehicle);
    return aids_.apply(input_.driveInput(scenes_, type_, time_.frameCount()), vehicle);
}

bool ControlSettings::held(Control control) { return input_.held(scenes_, control, time_.frameCount()); }

Autopilot* ControlSettings::activeAutopilot() const {
    for (const auto& h : autopilots_) {
        Autopilot* a = h.get();
        if (a != nullptr && a->enabled && a->activeNow() && a->activeAndAlive()) return a;
    }
    return nullptr;
}

}  // namespace wh
