#pragma once
// Door prompt: shown while a body with the tag named in CompareTag is inside
// the trigger volume. Enter and leave are handled separately, with no count.

#include <string>

#include "game/common/RefCheck.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

class thirdPersontoCarController : public Component {
public:
    static constexpr const char* kTypeName = "thirdPersontoCarController";

    std::string CompareTag;
    Handle<SceneObject> Door;

    template <class V>
    void fields(V& v) {
        v("CompareTag", CompareTag);
        v("Door", Door);
    }

    void triggerEnter(Collider& other) override;
    void triggerLeave(Collider& other) override;

private:
    RefCheck refs_;
};

}  // namespace wh
