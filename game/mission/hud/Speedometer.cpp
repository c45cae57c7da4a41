/*
 * Each frame, finds the driven vehicle and turns its speed into the label and bar and, where
 * HeightText is set, its height into whole metres. The vehicle is kept between frames and looked
 * up again only once it is gone or no longer driven. With no vehicle the readings are 0.
 */
#include "game/mission/hud/Speedometer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/mission/player/DrivenVehicle.h"
#include "platform/physics.h"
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
    // shown_ starts at -1, so the first frame writes its number even at 0; after that the text
    // changes only with the whole number.
    if (whole != shown_) {
        shown_ = whole;
        text->text = std::to_string(whole);
    }
    // 80 km/h on a scale of 160 fills half.
    if (Image* bar = Bar.get()) bar->setFillAmount(FullScale > 0.0F ? kmh / FullScale : 0.0F);
    if (Label* height = HeightText.get()) {
        const int metres = vehicle != nullptr ? heightOf(*vehicle) : 0;
        if (metres != heightShown_) {
            heightShown_ = metres;
            height->text = std::to_string(metres) + " m";
        }
    }
}

int Speedometer::heightOf(const VehicleController& vehicle) {
    const Vec3 at = vehicle.transform().position();
    const RigidBody* body = vehicle.object().find<RigidBody>();
    Physics* physics = runtime().physics();
    // From the underside of its colliders, so that standing on the runway reads 0.
    float underside = at.y;
    if (physics != nullptr && body != nullptr) {
        if (const auto box = physics->localBounds(*body)) underside = at.y + box->first.y;
    }
    // Stays 0 when the ray hits nothing, so height is then measured from world zero.
    float ground = 0.0F;
    if (physics != nullptr) {
        if (const auto hit = physics->raycast(at, at - Vec3(0.0F, kHeightReach, 0.0F), body)) ground = hit->point.y;
    }
    // 12.7 m reads 12; a vehicle sunk by 0.05 floors to -1 and is held at 0.
    return std::max(0, static_cast<int>(std::floor(underside - ground)));
}

}  // namespace wh
