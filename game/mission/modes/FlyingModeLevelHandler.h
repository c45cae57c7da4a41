#pragma once
// The landing zone of the flying mode: a "Player" body staying inside fills
// the bar; a full bar switches the flying side off and play goes on with the
// on-foot character. Every staying body keeps the character on the spawn point.

#include <vector>

#include "game/common/RefCheck.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace wh {

class FlyingModeLevelHandler : public Component {
public:
    static constexpr const char* kTypeName = "FlyingModeLevelHandler";
    static constexpr float kFillRate = 0.2F;  // bar per second of smoothed frame time

    Handle<Image> ParkingPoint;
    Handle<SceneObject> FirstPersonPos;  // transform
    Handle<SceneObject> SpaewnPoint;     // transform
    Handle<SceneObject> FirstPersonController;
    Handle<SceneObject> GameController;
    std::vector<Handle<SceneObject>> Cameras;
    Handle<SceneObject> Cube;

    template <class V>
    void fields(V& v) {
        v("ParkingPoint", ParkingPoint);
        v("FirstPersonPos", FirstPersonPos);
        v("SpaewnPoint", SpaewnPoint);
        v("FirstPersonController", FirstPersonController);
        v("GameController", GameController);
        v("Cameras", Cameras);
        v("Cube", Cube);
    }

    void triggerStay(Collider& other) override;

private:
    void landed(Collider& other);

    RefCheck refs_;
};

}  // namespace wh
