#pragma once
// Spawned effects, sounds, popups and emoji remove themselves: this component
// destroys its object a number of seconds (game time) after it is created.

#include "platform/objects.h"

namespace wh {

class Lifetime : public Component {
public:
    static constexpr const char* kTypeName = "Lifetime";
    float seconds = 2.0F;

    template <class V>
    void fields(V& v) {
        v("seconds", seconds);
    }
    void created() override;
};

}  // namespace wh
