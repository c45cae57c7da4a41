#include "game/monetisation/RewardedVideoButton.h"

#include <string>

#include "game/monetisation/admanager.h"
#include "platform/log.h"

namespace wh {

void RewardedVideoButton::operations(OperationList<RewardedVideoButton>& op) {
    op("Watch", &RewardedVideoButton::Watch);
}

void RewardedVideoButton::Watch() {
    admanager* ads = admanager::instance.get();
    if (ads == nullptr) {
        logError("RewardedVideoButton on " + object().path() + ": no ad facade; no video, no reward");
        return;
    }
    const std::string path = object().path();
    ads->ShowRewardedVideAdGeneric([self = handle<RewardedVideoButton>(), path] {
        // The bindings live on this component, so a reward that arrives after
        // its scene is gone has nothing left to fire.
        if (RewardedVideoButton* button = self.get()) {
            button->onRewardEarned.fire();
        } else {
            logError("RewardedVideoButton on " + path + ": the reward came after the button was gone; nothing fired");
        }
    });
}

}  // namespace wh
