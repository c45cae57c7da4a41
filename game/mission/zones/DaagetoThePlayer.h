#pragma once
// A water target that fills from any staying body but traffic, switches a list of
// objects on and completes the mission once its bar is full.

#include <vector>

#include "game/common/RefCheck.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace wh {

class DaagetoThePlayer : public Component {
public:
    static constexpr const char* kTypeName = "DaagetoThePlayer";
    static constexpr float kFillRate = 0.2F;  // bar per second of physics time

    Handle<Image> Health;
    Handle<SceneObject> Paritcal_Scale;  // transform
    Handle<SceneObject> FirstPersonController;
    std::vector<Handle<SceneObject>> Player;

    template <class V>
    void fields(V& v) {
        v("Health", Health);
        v("Paritcal_Scale", Paritcal_Scale);
        v("FirstPersonController", FirstPersonController);
        v("Player", Player);
    }

    void activated() override;
    void triggerEnter(Collider& other) override;
    void triggerStay(Collider& other) override;

private:
    RefCheck refs_;
    bool missionCompleted_ = false;  // the completion is called once, not on every step while a body stays
};

}  // namespace wh
