#pragma once
// A slow drift of the menu camera, so that the backdrop behind the menu is
// alive: the camera sways sideways and back along an ellipse about its
// authored place, keeping its authored heading.

#include "platform/fields.h"
#include "platform/math.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

class BackdropDrift : public Component {
public:
    static constexpr const char* kTypeName = "BackdropDrift";

    float Sideways = 4.0F;  // metres either side
    float Forward = 2.0F;   // metres to and fro
    float Period = 40.0F;   // seconds for one sway

    template <class V>
    void fields(V& v) {
        v("Sideways", Sideways);
        v("Forward", Forward);
        v("Period", Period);
    }

    void firstFrame() override;
    void update() override;

private:
    Vec3 origin_{0.0F};
    float elapsed_ = 0.0F;
};

}  // namespace wh
