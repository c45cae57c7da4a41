#pragma once
// One car of the town's traffic. The Traffic component moves it; the car
// itself only notices being run into by the player's vehicle, which earns
// the player a sad emoji, as any crash does.

#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/physics.h"

namespace wh {

class TrafficCar : public Component {
public:
    static constexpr const char* kTypeName = "TrafficCar";
    static constexpr float kBumpEverySeconds = 2.0F;

    template <class V>
    void fields(V&) {}

    void triggerEnter(Collider& other) override;

private:
    double lastBump_ = -1e9;
};

}  // namespace wh
