#pragma once
// The tween package: a short animation attached to a user-interface object.

#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

// A scale punch with a fade-in, played once each time it is restarted.
class Tween : public Component {
public:
    static constexpr const char* kTypeName = "Tween";
    float duration = 0.35F;
    float punch = 0.3F;

    template <class V>
    void fields(V& v) {
        v("duration", duration);
        v("punch", punch);
    }
    // Plays the animation again from its beginning.
    void restart();
    // 0 at the start, 1 when finished.
    float progress() const;
    // What the window draws: the size grows by the punch and settles back
    // (1 at rest), and the opacity fades in over the whole play (1 at rest).
    float scale() const;
    float alpha() const;
    static void operations(OperationList<Tween>& op);

private:
    double startedAt_ = -1.0;
};

}  // namespace wh
