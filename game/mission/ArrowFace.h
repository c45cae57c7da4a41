#pragma once
// Shows the heading of the navigation arrow above it on a card tilted towards
// the camera: a flat arrow seen from a chase camera is nearly edge-on, so the
// card keeps the heading as the player reads it, ahead pointing into the
// view, behind pointing back out, left and right as they are. The arrow above
// still points at its target; only the drawn part turns this way.
//
// The card stays where the scene puts it unless the driven vehicle would
// reach up to it in the view (a tall truck): then it rises just clear.

#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/vehicle.h"

namespace wh {

class ArrowFace : public Component {
public:
    static constexpr const char* kTypeName = "ArrowFace";
    float tilt = 55.0F;  // degrees of the card up from the ground, facing the camera
    float reach = 1.0F;  // metres from the card's centre to its farthest point

    template <class V>
    void fields(V& v) {
        v("tilt", tilt);
        v("reach", reach);
    }

    // After the arrow above has turned and its camera has moved (parents come first).
    void afterUpdate() override;

private:
    void turn(const Transform& view);
    void place(const Transform& view, const Transform& arrow);

    Handle<VehicleController> driven_;
};

}  // namespace wh
