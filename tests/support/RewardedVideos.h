#pragma once
// Rewarded videos of the local ad network, for tests of the offers that pay for them.

#include <gtest/gtest.h>

#include "engine/sdk/LocalAdNetwork.h"
#include "game/monetisation/admanager.h"
#include "support/TestEngine.h"

namespace wh::test {

// An initialised ad facade; waitForVideo() lets its first rewarded load answer.
inline admanager& makeAds(TestEngine& t) {
    auto& ads = t.object("Ads").addComponent<admanager>();
    ads.Initialization();
    return ads;
}

inline bool waitForVideo(TestEngine& t, admanager& ads) {
    for (int i = 0; i < 30 && !ads.isRewardAdLoaded(); ++i) t.frame();
    return ads.isRewardAdLoaded();
}

// An initialised facade with a rewarded video ready.
inline admanager& readyAds(TestEngine& t) {
    admanager& ads = makeAds(t);
    EXPECT_TRUE(waitForVideo(t, ads)) << "no rewarded video loaded";
    return ads;
}

// The video that is up plays to its end and its reward reaches the game.
inline void watchToEnd(TestEngine& t) {
    auto overlay = t.ads().currentOverlay();
    ASSERT_TRUE(overlay.has_value());
    ASSERT_TRUE(overlay->rewarded());
    t.runFor(1.5);
    ASSERT_FALSE(t.ads().currentOverlay().has_value());
}

}  // namespace wh::test
