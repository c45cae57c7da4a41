/*
 * Compares the chosen balance with last_ on each update and shows a gain on the Rise label, which
 * climbs until a delayed HideRise switches it off. firstFrame sets last_ beforehand, so the
 * balance a scene starts with isn't shown as a gain.
 */
#include "game/progress/BalanceRise.h"

#include <string>

#include "game/progress/Qor_SecretData.h"
#include "platform/runtime.h"

namespace wh {

void BalanceRise::operations(OperationList<BalanceRise>& op) { op("HideRise", &BalanceRise::HideRise); }

int BalanceRise::balance() const {
    Qor_SecretData& data = Qor_SecretData::Instance();
    return gems ? data.Gems() : data.Coins();
}

void BalanceRise::firstFrame() {
    last_ = balance();
    HideRise();
}

void BalanceRise::update() {
    Label* label = refs_.need(*this, Rise, "Rise");
    if (label == nullptr) return;
    const int now = balance();
    if (now > last_) {
        // Widened: a damaged save can jump from -5 to the largest balance.
        label->text = "+" + std::to_string(static_cast<long long>(now) - last_);
        label->object().transform().setLocalPosition(Vec3(0.0F));
        label->object().setActive(true);
        shownFor_ = 0.0F;
        // Dropping the pending call gives a new gain its full 1.2 seconds; otherwise the earlier
        // call would hide it too soon.
        cancelCalls("HideRise");
        callAfter("HideRise", kShowSeconds);
    }
    // Falls are recorded too, so going from 100 to 40 to 60 shows +20.
    last_ = now;
    if (label->object().ownActive()) {
        shownFor_ += runtime().time().frameSeconds();
        label->object().transform().setLocalPosition(Vec3(0.0F, kRisePerSecond * shownFor_, 0.0F));
    }
}

void BalanceRise::HideRise() {
    if (Label* label = refs_.need(*this, Rise, "Rise")) label->object().setActive(false);
}

}  // namespace wh
