#pragma once
// The speed of the driven vehicle in km/h: a whole number in its label and a
// bar filled up to the speed's share of a full scale; for an aircraft, its
// height above the ground below it too.

#include "game/common/RefCheck.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

namespace wh {

class Speedometer : public Component {
public:
    static constexpr const char* kTypeName = "Speedometer";
    static constexpr float kKmhPerMetrePerSecond = 3.6F;
    static constexpr float kHeightReach = 3000.0F;  // metres looked down for the ground

    Handle<Label> SpeedText;
    Handle<Image> Bar;         // optional
    float FullScale = 160.0F;  // km/h of a full bar
    Handle<Label> HeightText;  // optional: whole metres from the vehicle's underside to the ground

    template <class V>
    void fields(V& v) {
        v("SpeedText", SpeedText);
        v("Bar", Bar);
        v("FullScale", FullScale);
        v("HeightText", HeightText);
    }

    // After the frame's vehicle switches, so a new vehicle shows at once.
    void afterUpdate() override;

private:
    int heightOf(const VehicleController& vehicle);

    Handle<VehicleController> driven_;
    int shown_ = -1;
    int heightShown_ = -1;
    RefCheck refs_;
};

}  // namespace wh
