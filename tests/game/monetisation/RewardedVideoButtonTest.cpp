// The generic rewarded-video offer button: its event fires once for an
// earned video, and never for a video that was not ready or was closed early.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sdk/LocalAdNetwork.h"
#include "game/monetisation/RewardedVideoButton.h"
#include "game/monetisation/admanager.h"
#include "support/Recorder.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

// Loads a small scene whose offer button is wired to a Recorder, so the log shows how often the
// reward event fired. A video goes through the shared admanager: a test that wants one on screen
// must call loadVideo first, because Watch without a loaded video only starts a load. Engine time
// is then advanced and the whole log is compared.
class RewardedVideoButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene text names Recorder as a component type, so the type has to be registered
        // before the scene is loaded.
        Registry::global().add<Recorder>();
        Recorder::log().clear();
        Recorder::only() = {"tick"};
        t.writeScene("Offer", R"({"objects": [
            {"name": "Ads", "components": [{"type": "admanager"}]},
            {"name": "Reward", "components": [{"type": "Recorder", "label": "reward"}]},
            {"name": "Offer", "components": [{"type": "RewardedVideoButton", "onRewardEarned": [
                {"target": "/Reward", "call": "Recorder.Tick"}]}]}]})");
        ASSERT_TRUE(t.loadScene("Offer"));
        t.frame();
    }
    RewardedVideoButton& offer() { return *t.scenes().findByPath("/Offer")->find<RewardedVideoButton>(); }
    void loadVideo() {
        admanager::instance->Initialization();
        // Gives the load at most 30 frames, so one that does not finish fails the assertion below
        // instead of looping on.
        for (int i = 0; i < 30 && !admanager::instance->isRewardAdLoaded(); ++i) t.frame();
        ASSERT_TRUE(admanager::instance->isRewardAdLoaded());
    }
    TestEngine t;
};

TEST_F(RewardedVideoButtonTest, EarnedVideoFiresTheEventOnce) {
    loadVideo();
    offer().Watch();
    ASSERT_TRUE(t.ads().currentOverlay().has_value());
    EXPECT_TRUE(Recorder::log().empty()) << "nothing is paid while the video plays";
    t.runFor(2.0);
    EXPECT_EQ(Recorder::log(), (std::vector<std::string>{"reward:tick"}));
    // Another two seconds would bring out a second, late firing.
    t.runFor(2.0);
    EXPECT_EQ(Recorder::log().size(), 1U);
}

TEST_F(RewardedVideoButtonTest, VideoClosedEarlyOrNotReadyPaysNothing) {
    offer().Watch();  // nothing loaded yet: a load starts, nothing shows
    EXPECT_FALSE(t.ads().currentOverlay().has_value());
    loadVideo();
    offer().Watch();
    ASSERT_TRUE(t.ads().currentOverlay().has_value());
    t.frame();
    EXPECT_TRUE(t.ads().closeOverlay());
    t.runFor(2.0);
    EXPECT_TRUE(Recorder::log().empty());
}

TEST_F(RewardedVideoButtonTest, RewardAfterTheButtonIsGoneFiresNothing) {
    loadVideo();
    offer().Watch();
    // The button disappears while its video is still running, so the reward arrives with no button
    // left to fire the event.
    t.scenes().destroy(*t.scenes().findByPath("/Offer"));
    t.runFor(2.0);
    EXPECT_TRUE(Recorder::log().empty());
}

}  // namespace
}  // namespace wh::test
