#pragma once
// Free-mode start-up: the mode always begins in the vehicle.

#include <vector>

#include "game/common/RefCheck.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

class FreeModeHandler : public Component {
public:
    static constexpr const char* kTypeName = "FreeModeHandler";

    Handle<SceneObject> CarCanvas;
    Handle<SceneObject> CarCamera;
    Handle<SceneObject> ThirdPersonPlayer;
    std::vector<Handle<SceneObject>> Players;  // each carries a vehicle controller

    template <class V>
    void fields(V& v) {
        v("CarCanvas", CarCanvas);
        v("CarCamera", CarCamera);
        v("ThirdPersonPlayer", ThirdPersonPlayer);
        v("Players", Players);
    }

    void firstFrame() override;

private:
    RefCheck refs_;
};

}  // namespace wh
