#pragma once
// The paint materials of one vehicle, in the order of the showroom list.

#include <vector>

#include "platform/fields.h"

namespace wh {

struct playerStats {
    std::vector<MaterialRef> playerMat;

    template <class V>
    void fields(V& v) {
        v("playerMat", playerMat);
    }
};

}  // namespace wh
