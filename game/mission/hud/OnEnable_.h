#pragma once
// Switches one scene object off whenever its own object is activated.

#include "game/common/RefCheck.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

class OnEnable_ : public Component {
public:
    static constexpr const char* kTypeName = "OnEnable_";

    Handle<SceneObject> Player_Data;

    template <class V>
    void fields(V& v) {
        v("Player_Data", Player_Data);
    }

    void activated() override;

private:
    RefCheck refs_;
};

}  // namespace wh
