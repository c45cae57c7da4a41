#pragma once
// A marker over the player's own vehicle while they are on foot, so the way
// back to it is easy to find: it rides above whichever of the player's
// vehicles is active (the parked one), bobbing a little. Its look and word
// come from the content, as with the other goals' markers.

#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

class OwnVehicleMarker : public Component {
public:
    static constexpr const char* kTypeName = "OwnVehicleMarker";
    Handle<SceneObject> Vehicles;  // the player's vehicles; the active child is theirs
    float Height = 3.4F;           // metres above the vehicle

    template <class V>
    void fields(V& v) {
        v("Vehicles", Vehicles);
        v("Height", Height);
    }

    void afterUpdate() override;
};

}  // namespace wh
