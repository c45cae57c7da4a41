#pragma once
// The mission controller's countdown: one tick a second takes a second off
// the remaining time, shows it as minutes and seconds, turns the clock red in
// the last 15 seconds and says when the time has run out.

#include <string>

#include "game/common/RefCheck.h"

namespace wh {

class Qor_GameHandler;

class MissionTimer {
public:
    // The clock turns red at or below this many seconds.
    static constexpr float kHurryUpSeconds = 15.0F;

    MissionTimer(Qor_GameHandler& handler, RefCheck& refs) : handler_(handler), refs_(refs) {}

    // One tick; true when this tick reached zero.
    bool tick();

    // "mm:ss" with at least two digits each.
    static std::string clockText(int minutes, int seconds);

private:
    void show();

    Qor_GameHandler& handler_;
    RefCheck& refs_;
};

}  // namespace wh
