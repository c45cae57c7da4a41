#pragma once
// Puts its object at the vehicle the player drives when it is created, so
// that an effect spawned at a screen anchor (the crash panel) bursts at the
// vehicle itself. Listed before the object's Particles, it moves them before
// their burst.

#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

class AtDrivenVehicle : public Component {
public:
    static constexpr const char* kTypeName = "AtDrivenVehicle";
    float height = 1.0F;  // metres above the vehicle's origin

    template <class V>
    void fields(V& v) {
        v("height", height);
    }

    void created() override;
};

}  // namespace wh
