/*
 * Ties a button to the platform's replay service: created() switches the object off when no replay
 * is available, and WatchReplay, bound by name, plays the click and starts the replay.
 */
#include "game/mission/hud/WatchReplayButton.h"

#include "game/frontend/Qor_SoundHandler.h"
#include "platform/runtime.h"

namespace wh {

void WatchReplayButton::operations(OperationList<WatchReplayButton>& op) {
    op("WatchReplay", &WatchReplayButton::WatchReplay);
}

void WatchReplayButton::created() {
    if (!runtime().os().replayAvailable()) object().setActive(false);
}

void WatchReplayButton::WatchReplay() {
    playClickSound();
    runtime().os().watchReplay();
}

}  // namespace wh
