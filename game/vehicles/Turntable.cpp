#include "game/vehicles/Turntable.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime.h"
#include "platform/time.h"

namespace wh {

namespace {
constexpr float kReturnRate = 4.0F;  // a second: how fast the table eases home
}

void Turntable::firstFrame() { rest_ = object().transform().localRotation(); }

void Turntable::update() {
    const float dt = runtime().time().frameSeconds();
    const SceneObject* shown = whileShown.get();
    if (shown == nullptr || shown->live()) {
        turn_ = std::remainder(turn_ + speed * dt, 360.0F);
    } else {
        // Home the short way round; never overshoots however long the frame.
        turn_ -= turn_ * std::min(1.0F, kReturnRate * dt);
    }
    object().transform().setLocalRotation(rest_ * eulerDegrees(Vec3(0.0F, turn_, 0.0F)));
}

}  // namespace wh
