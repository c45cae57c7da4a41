#pragma once
// The mission's reward: paid once on completion, and once more when the
// player doubles it with a rewarded video. It remembers what was actually
// paid, so that doubling pays exactly that again and nothing twice.

#include "game/common/RefCheck.h"
#include "game/mission/Mission_Data.h"

namespace wh {

class Qor_GameHandler;

class MissionReward {
public:
    MissionReward(Qor_GameHandler& handler, RefCheck& refs) : handler_(handler), refs_(refs) {}

    bool paid() const { return paid_; }
    bool doubled() const { return doubled_; }

    // Pays mission m's reward and fills the completion panel.
    void pay(const Mission_Data& m);
    // Doubles m's amounts on the panel and pays what the completion paid once more.
    void payAgain(Mission_Data& m);
    // Asks for the double-reward video; payable says whether an earned video pays.
    void offerDouble(bool payable);

private:
    Qor_GameHandler& handler_;
    RefCheck& refs_;
    int coinsPaid_ = 0;
    int gemsPaid_ = 0;
    bool paid_ = false;
    bool doubled_ = false;
};

}  // namespace wh
