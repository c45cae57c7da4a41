#pragma once
// Shows the heading of the navigation arrow above it on a card tilted towards
// the camera: a flat arrow seen from a chase camera is nearly edge-on, so the
// card keeps the heading as the player reads it, ahead pointing into the
// view, behind pointing back out, left and right as they are. The arrow above
// still points at its target; only the drawn part turns this way.
//
// The card stays where the scene puts it unless the driven vehicle would
// reach up to it in the view (a tall truck): then it rises just clear.

#include <cstdint>
#include <vector>

#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/physics.h"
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
    // How far up the view the vehicle's colliders reach, as the steepest
    // height-over-depth of their corners in front of the camera.
    float topSlope(const VehicleController& vehicle, const Transform& view);

    Handle<VehicleController> driven_;
    // The driven body's colliders, gathered again only when the scene changes.
    std::vector<Handle<Collider>> colliders_;
    const SceneObject* collidersOf_ = nullptr;
    std::uint64_t collidersGeneration_ = 0;
};

}  // namespace wh
