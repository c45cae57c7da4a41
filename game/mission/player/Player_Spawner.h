#pragma once
// Holds the on-foot character and its spawn point for the scene data; no behaviour.

#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

class Player_Spawner : public Component {
public:
    static constexpr const char* kTypeName = "Player_Spawner";

    Handle<SceneObject> Player;   // transform
    Handle<SceneObject> spawner;  // transform

    template <class V>
    void fields(V& v) {
        v("Player", Player);
        v("spawner", spawner);
    }
};

}  // namespace wh
