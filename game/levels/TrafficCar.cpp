#include "game/levels/TrafficCar.h"

#include "game/mission/GameManger_.h"
#include "platform/runtime.h"

namespace wh {

void TrafficCar::triggerEnter(Collider& other) {
    if (!other.object().hasTag("Player")) return;
    const double now = runtime().time().time();
    // One bump, one emoji: a car pushed along for a while is not a string of crashes.
    if (now - lastBump_ < kBumpEverySeconds) return;
    lastBump_ = now;
    if (GameManger_* manager = GameManger_::instance.get()) manager->HittingSad();
}

}  // namespace wh
