/*
 * Polls the pending load on activation as well as in each update, so a reopened panel does not
 * start with its old fill.
 */
#include "game/frontend/LoadingBar.h"

#include <algorithm>

#include "platform/runtime.h"

namespace wh {

void LoadingBar::activated() { update(); }

void LoadingBar::update() {
    Image* bar = refs_.need(*this, Fill, "Fill");
    if (bar == nullptr) return;
    const auto load = runtime().scenes().pendingLoad();
    // A progress of 0.45 fills half the bar; the clamp holds it at full once progress passes 0.9.
    bar->setFillAmount(load ? std::clamp(load->progress() / kReadyProgress, 0.0F, 1.0F) : 0.0F);
}

}  // namespace wh
