#pragma once
// Door prompt of the flying mode: shown while a body with the tag named in
// PlayerName is inside the trigger volume.

#include <string>

#include "game/common/RefCheck.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

class WhneFlyingMode : public Component {
public:
    static constexpr const char* kTypeName = "WhneFlyingMode";

    Handle<SceneObject> Door;
    std::string PlayerName;

    template <class V>
    void fields(V& v) {
        v("Door", Door);
        v("PlayerName", PlayerName);
    }

    void triggerEnter(Collider& other) override;
    void triggerLeave(Collider& other) override;

private:
    RefCheck refs_;
};

}  // namespace wh
