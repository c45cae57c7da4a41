#pragma once
// Pays for an offer with a rewarded video: Watch asks the ad facade for one,
// and onRewardEarned fires once the player has earned the reward. For offers
// whose screen has no operation of its own that asks for the video.

#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

class RewardedVideoButton : public Component {
public:
    static constexpr const char* kTypeName = "RewardedVideoButton";

    Event onRewardEarned;

    template <class V>
    void fields(V& v) {
        v("onRewardEarned", onRewardEarned);
    }
    static void operations(OperationList<RewardedVideoButton>& op);

    // Asks for a rewarded video; nothing fires when none is ready or it is closed early.
    void Watch();
};

}  // namespace wh
