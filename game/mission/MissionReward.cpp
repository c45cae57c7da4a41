/*
 * Pays a mission's reward into the stored coins and gems, fills the completion panel, and can pay
 * the same amounts once more after a rewarded video. pay comes first and records what was really
 * credited; offerDouble and payAgain work from that record, not from the mission's nominal
 * amounts. A finished video goes back through the mission controller if it still exists, and
 * otherwise credits the store directly. Neither pay nor payAgain checks its own flag, so the
 * caller has to consult paid() and doubled() first.
 */
#include "game/mission/MissionReward.h"

#include <string>

#include "game/mission/Qor_GameHandler.h"
#include "game/monetisation/admanager.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/log.h"

namespace wh {

namespace {

// a doubled, stopping at the 32-bit limits.
int twice(int a) { return Qor_SecretData::Add(a, a); }

}  // namespace

void MissionReward::pay(const Mission_Data& m) {
    Game_Arrtitributes& ui = handler_.Game_Elements;
    // Set before the early returns, so a mission without a reward also counts as settled.
    paid_ = true;
    if (!m.isRewardBase) {
        refs_.setActive(handler_, ui.gameCompleteRewardCoinsObj, "Game_Elements.gameCompleteRewardCoinsObj", false);
        refs_.setActive(handler_, ui.gameCompleteRewardGemsObj, "Game_Elements.gameCompleteRewardGemsObj", false);
        refs_.setActive(handler_, ui.DoubleYourReward, "Game_Elements.DoubleYourReward", false);
        return;
    }
    Qor_SecretData& data = Qor_SecretData::Instance();
    // Zero and negative amounts hide the row and pay nothing, so a reward can never take coins
    // away.
    if (m.coinReward < 1) {
        refs_.setActive(handler_, ui.gameCompleteRewardCoinsObj, "Game_Elements.gameCompleteRewardCoinsObj", false);
    } else {
        const std::string amount = std::to_string(m.coinReward);
        refs_.setText(handler_, ui.MissionAccomplishReward, "Game_Elements.MissionAccomplishReward", amount);
        data.Coins(Qor_SecretData::Add(data.Coins(), m.coinReward));
        coinsPaid_ = Qor_SecretData::Add(coinsPaid_, m.coinReward);
        // Gold repeats the text the panel really shows, and falls back to the plain amount when
        // that label is not set.
        const Label* shown = ui.MissionAccomplishReward.get();
        refs_.setText(handler_, handler_.Gold, "Gold", shown != nullptr ? shown->text : amount);
    }
    if (m.gemReward < 1) {
        refs_.setActive(handler_, ui.gameCompleteRewardGemsObj, "Game_Elements.gameCompleteRewardGemsObj", false);
        return;
    }
    // No gem label, no gems.
    if (Label* gems = ui.MissionAccomplishGem.get()) {
        gems->text = std::to_string(m.gemReward);
        data.Gems(Qor_SecretData::Add(data.Gems(), m.gemReward));
        gemsPaid_ = Qor_SecretData::Add(gemsPaid_, m.gemReward);
    }
}

void MissionReward::payAgain(Mission_Data& m) {
    Game_Arrtitributes& ui = handler_.Game_Elements;
    doubled_ = true;
    // The panel shows the doubled amount, but only the amount already paid is added. For a reward
    // of 100, the label reads 200, another 100 is credited, and coinsPaid_ ends at 200.
    m.coinReward = twice(m.coinReward);
    m.gemReward = twice(m.gemReward);
    refs_.setText(handler_, ui.MissionAccomplishReward, "Game_Elements.MissionAccomplishReward",
                  std::to_string(m.coinReward));
    // Exactly what the completion paid, once more (nothing for amounts that paid nothing).
    Qor_SecretData& data = Qor_SecretData::Instance();
    // Both balances change inside one store transaction, so coins and gems are written as a unit.
    data.store().transaction([&] {
        data.Coins(Qor_SecretData::Add(data.Coins(), coinsPaid_));
        data.Gems(Qor_SecretData::Add(data.Gems(), gemsPaid_));
    });
    refs_.setText(handler_, ui.MissionAccomplishGem, "Game_Elements.MissionAccomplishGem", std::to_string(m.gemReward));
    // Updated after the payment; doubling earlier would credit twice what the completion paid.
    coinsPaid_ = twice(coinsPaid_);
    gemsPaid_ = twice(gemsPaid_);
    refs_.setActive(handler_, ui.DoubleYourReward, "Game_Elements.DoubleYourReward", false);
}

void MissionReward::offerDouble(bool payable) {
    admanager* ads = admanager::instance.get();
    if (ads == nullptr) {
        logError("Qor_GameHandler: there is no ad facade; the reward cannot be doubled");
        return;
    }
    // Should the scene be gone when the video ends, the player still gets what was earned.
    const int coins = payable ? coinsPaid_ : 0;
    // The amounts are copied now because the callback may run when this object is gone. A request
    // that is not payable carries zeros and so credits nothing in the fallback.
    const int gems = payable ? gemsPaid_ : 0;
    // The callback holds a handle, not a reference, so it can tell whether the controller still
    // exists when the video ends.
    ads->ShowRewardedVideAdGeneric([self = handler_.handle<Qor_GameHandler>(), coins, gems] {
        if (Qor_GameHandler* controller = self.get()) {
            controller->doubleTheReward();
            return;
        }
        logError("Qor_GameHandler: a double-reward video ended after its scene closed; the reward is paid anyway");
        Qor_SecretData& data = Qor_SecretData::Instance();
        data.store().transaction([&] {
            if (coins != 0) data.Coins(Qor_SecretData::Add(data.Coins(), coins));
            if (gems != 0) data.Gems(Qor_SecretData::Add(data.Gems(), gems));
        });
    });
}

}  // namespace wh
