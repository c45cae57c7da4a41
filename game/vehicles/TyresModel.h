#pragma once
// One wheel position of a vehicle model and its alternative tyre models.

#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/objects.h"

namespace wh {

struct TyresModel {
    std::string name;                         // label of the wheel position only
    std::vector<Handle<SceneObject>> Models;  // indexed by tyre id

    template <class V>
    void fields(V& v) {
        v("name", name);
        v("Models", Models);
    }
};

}  // namespace wh
