#pragma once
// Turns the showroom's table, and the vehicles standing on it, while the
// selection screen shows; in the garage it eases back to the heading the
// garage's camera poses were set for and holds there.

#include "platform/fields.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/objects.h"

namespace wh {

class Turntable : public Component {
public:
    static constexpr const char* kTypeName = "Turntable";
    float speed = 12.0F;             // degrees a second
    Handle<SceneObject> whileShown;  // turns while this is live; none: always

    template <class V>
    void fields(V& v) {
        v("speed", speed);
        v("whileShown", whileShown);
    }
    void firstFrame() override;
    void update() override;

private:
    Quat rest_ = identityRotation();
    float turn_ = 0.0F;  // degrees from the rest heading, -180 .. 180
};

}  // namespace wh
