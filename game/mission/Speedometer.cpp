/*
 * Shows the driven vehicle's speed each frame as a whole number and a bar, looking the vehicle up
 * again only when the remembered one is gone or no longer driven.
 */
#include "game/mission/Speedometer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/mission/DrivenVehicle.h"
#include "platform/runtime.h"

namespace wh {

void Speedometer::afterUpdate() {
    Label* text = refs_.need(*this, SpeedText, "SpeedText");
    if (text == nullptr) return;
    VehicleController* vehicle = driven_.get();
    if (vehicle == nullptr || !isDriven(*vehicle)) {
        vehicle = drivenVehicle(runtime().scenes());
        driven_ = vehicle != nullptr ? vehicle->handle<VehicleController>() : Handle<VehicleController>();
    }
    // Reversing shows its speed too: the gauge says how fast, not which way.
    const float kmh = vehicle != nullptr ? std::fabs(vehicle->forwardSpeed()) * kKmhPerMetrePerSecond : 0.0F;
    const int whole = static_cast<int>(std::lround(kmh));
    if (whole != shown_) {
        shown_ = whole;
        text->text = std::to_string(whole);
    }
    // The bar takes the unrounded speed, so it moves between whole numbers. A FullScale of zero or
    // less empties it and avoids the division.
    if (Image* bar = Bar.get()) bar->setFillAmount(FullScale > 0.0F ? kmh / FullScale : 0.0F);
}

}  // namespace wh
