#pragma once
// Keeps a mission's goal closed until every stage of its way is taken (the
// checkpoints and boxes switch themselves off when taken), so that the way is
// the mission and no shortcut to the goal ends it.

#include <vector>

#include "game/common/RefCheck.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

class StageGate : public Component {
public:
    static constexpr const char* kTypeName = "StageGate";

    std::vector<Handle<SceneObject>> Stages;
    Handle<SceneObject> Goal;

    template <class V>
    void fields(V& v) {
        v("Stages", Stages);
        v("Goal", Goal);
    }

    void update() override;

private:
    RefCheck refs_;
    bool opened_ = false;
};

}  // namespace wh
