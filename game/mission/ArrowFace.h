#pragma once
// Shows the heading of the navigation arrow above it on a card tilted towards
// the camera: a flat arrow seen from a chase camera is nearly edge-on, so the
// card keeps the heading as the player reads it, ahead pointing into the
// view, behind pointing back out, left and right as they are. The arrow above
// still points at its target; only the drawn part turns this way.

#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

class ArrowFace : public Component {
public:
    static constexpr const char* kTypeName = "ArrowFace";
    float tilt = 55.0F;  // degrees of the card up from the ground, facing the camera

    template <class V>
    void fields(V& v) {
        v("tilt", tilt);
    }

    // After the arrow above has turned (parents come first).
    void afterUpdate() override;
};

}  // namespace wh
