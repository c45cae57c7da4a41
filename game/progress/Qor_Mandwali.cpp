/*
 * Writes the coin or gem balance into a label, both when the progress object announces a change
 * and on every frame. Activation subscribes to the list that matches the flags, and deactivation
 * or destruction leaves it. If both flags are set, coins win; if neither is, nothing is shown.
 */
#include "game/progress/Qor_Mandwali.h"

#include <string>

#include "platform/log.h"

namespace wh {

void Qor_Mandwali::operations(OperationList<Qor_Mandwali>& op) {
    op("CashCheckVariation", &Qor_Mandwali::CashCheckVariation);
}

void Qor_Mandwali::created() { instance = &Qor_SecretData::Instance(); }

Qor_SecretData::Listener Qor_Mandwali::listener() {
    // The call goes through a weak handle: a list entry never reaches a destroyed display.
    return {this, "CashCheckVariation", [self = handle<Qor_Mandwali>()] {
                if (Qor_Mandwali* m = self.get()) m->CashCheckVariation();
            }};
}

void Qor_Mandwali::activated() {
    if (subscribedTo_ != nullptr) return;  // already subscribed
    if (cash) {
        subscribedTo_ = &Qor_SecretData::allCashUpdate;
    } else if (Diamond) {
        subscribedTo_ = &Qor_SecretData::allDaimondUpdate;
    } else {
        return;
    }
    subscribedTo_->add(listener());
}

void Qor_Mandwali::unsubscribe() {
    if (subscribedTo_ == nullptr) return;
    // The entry is built anew, with the same owner and name as the one added.
    subscribedTo_->remove(listener());
    subscribedTo_ = nullptr;
}

void Qor_Mandwali::deactivated() { unsubscribe(); }

// After a deactivation this does nothing, because subscribedTo_ is already null.
void Qor_Mandwali::destroyed() { unsubscribe(); }

void Qor_Mandwali::firstFrame() { CashCheckVariation(); }

void Qor_Mandwali::update() { CashCheckVariation(); }

void Qor_Mandwali::show(const Handle<Label>& label, int value, const char* fieldName) {
    if (Label* l = label.get()) {
        l->text = std::to_string(value);
        return;
    }
    // Called every frame: say it once per display.
    if (!reportedMissingLabel_) {
        reportedMissingLabel_ = true;
        logError("Qor_Mandwali on " + object().path() + ": " + fieldName +
                 " names no label; set it in the scene to show the balance");
    }
}

void Qor_Mandwali::CashCheckVariation() {
    // Covers a call that comes before created has set the pointer.
    if (instance == nullptr) instance = &Qor_SecretData::Instance();
    if (cash) {
        show(CashText, instance->Coins(), "CashText");
    } else if (Diamond) {
        show(DiamondText, instance->Gems(), "DiamondText");
    }
}

}  // namespace wh
