/*
 * Keeps a running count and its label in step: firstFrame() shows the starting value, then each
 * ShowCoin adds one and redraws. created() publishes the instance through which FlyingMode_
 * reaches the counter.
 */
#include "game/mission/modes/CheckPoint_.h"

#include <string>

#include "game/progress/Qor_SecretData.h"

namespace wh {

Handle<CheckPoint_> CheckPoint_::instance;

void CheckPoint_::operations(OperationList<CheckPoint_>& op) { op("ShowCoin", &CheckPoint_::ShowCoin); }

void CheckPoint_::created() { instance = handle<CheckPoint_>(); }

void CheckPoint_::firstFrame() { showCount(); }

void CheckPoint_::ShowCoin() {
    Coin = Qor_SecretData::Add(Coin, 1);
    showCount();
}

void CheckPoint_::showCount() {
    if (Label* label = refs_.need(*this, CoinText, "CoinText")) label->text = std::to_string(Coin);
}

}  // namespace wh
