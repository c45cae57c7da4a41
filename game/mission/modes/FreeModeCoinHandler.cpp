/*
 * Publishes itself at creation so that coin pickups can raise Coins directly; the label is
 * rewritten every frame, so they need not redraw it.
 */
#include "game/mission/modes/FreeModeCoinHandler.h"

#include <string>

namespace wh {

Handle<FreeModeCoinHandler> FreeModeCoinHandler::instance;

void FreeModeCoinHandler::created() { instance = handle<FreeModeCoinHandler>(); }

void FreeModeCoinHandler::update() {
    if (Label* label = refs_.need(*this, CoinText, "CoinText")) label->text = std::to_string(Coins);
}

}  // namespace wh
