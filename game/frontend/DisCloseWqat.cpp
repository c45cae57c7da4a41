#include "game/frontend/DisCloseWqat.h"

namespace wh {

void DisCloseWqat::operations(OperationList<DisCloseWqat>& op) { op("WaitTime", &DisCloseWqat::WaitTime); }

void DisCloseWqat::activated() { WaitTime(); }

void DisCloseWqat::WaitTime() {
    // One wait at a time: a new start replaces the running one.
    stopAllRoutines();
    startRoutine(waitTimeRoutine());
}

Routine DisCloseWqat::waitTimeRoutine() {
    co_await waitSeconds(time);
    object().setActive(false);
}

}  // namespace wh
