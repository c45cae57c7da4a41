#pragma once
// The navigation arrow: faces the active object tagged "Finish" every frame,
// and hides itself when there is none.

#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

class Arrow_ : public Component {
public:
    static constexpr const char* kTypeName = "Arrow_";
    static constexpr const char* kFinishTag = "Finish";

    Handle<SceneObject> Checkpoint;  // rewritten every frame

    template <class V>
    void fields(V& v) {
        v("Checkpoint", Checkpoint);
    }

    void afterUpdate() override;
};

}  // namespace wh
