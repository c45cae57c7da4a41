// The local ad network and its settings: time driven by hand through advance().

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/sdk/AdNetworkSettings.h"
#include "engine/sdk/LocalAdNetwork.h"

namespace wh {
namespace {

// Parses the text over a default-built object, so a test names only the keys it cares about:
// "latency=0" leaves fill at 1 and length at 3. A refused text is recorded as a failure but does
// not stop the test, which then goes on with the settings as they stand in s.
AdNetworkSettings settings(const std::string& text) {
    AdNetworkSettings s;
    std::string error;
    EXPECT_TRUE(s.applyText(text, error)) << error;
    return s;
}

// Notes every callback with the thread it ran on.
class Recorder {
public:
    // Both lists grow under one lock, so entry i of threads_ belongs to entry i of calls_.
    void note(std::string what) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(what));
        threads_.push_back(std::this_thread::get_id());
    }
    // Hands out a copy made under the lock, because the worker thread may append while the test
    // thread compares.
    std::vector<std::string> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    std::vector<std::thread::id> threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        calls_.clear();
        threads_.clear();
    }

    // The handlers hold a bare pointer to this recorder, so it must outlive any callback still to
    // come. Each handler writes one line of text, which lets a test check kind, order and values
    // by comparing strings.
    FullScreenEvents events() {
        FullScreenEvents e;
        e.paid = [this](AdValue v) { note("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode); };
        e.impression = [this] { note("impression"); };
        e.clicked = [this] { note("clicked"); };
        e.opened = [this] { note("opened"); };
        e.closed = [this] { note("closed"); };
        // Tests look for the "failed: " prefix at position 0 and expect some message after it.
        e.failedToOpen = [this](AdError error) { note("failed: " + error.message); };
        return e;
    }

private:
    // Mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::vector<std::thread::id> threads_;
};

// A load result, written on the worker thread and read after advance().
template <class Ad>
struct Loaded {
    // The mutex makes this struct impossible to copy or move, which also keeps the address taken
    // by callback() valid.
    std::mutex mutex;
    // Tells "no answer yet" from "answered without an ad"; ad is null in both.
    bool answered = false;
    std::shared_ptr<Ad> ad;
    std::optional<AdError> error;
    std::thread::id thread;

    // The returned function writes through this, so the object has to stay alive until the answer
    // has come or the network is gone.
    auto callback() {
        return [this](std::shared_ptr<Ad> a, std::optional<AdError> e) {
            std::lock_guard lock(mutex);
            answered = true;
            ad = std::move(a);
            error = std::move(e);
            thread = std::this_thread::get_id();
        };
    }
    // For checks that an answer has not come yet. Once advance() has returned, tests also read the
    // fields directly, which relies on advance() waiting for the callbacks it sets off.
    bool isAnswered() {
        std::lock_guard lock(mutex);
        return answered;
    }
};

class AdNetworkTest : public ::testing::Test {
protected:
    // Loads and waits in one go: the request is made, the clock moves on by exactly one latency,
    // and the ad comes back with the fixture's recorder attached. The callback points at a local,
    // so the answer has to arrive within this single advance. Returns null when the network gave
    // no ad, so callers assert on the result.
    std::shared_ptr<RewardedAd> loadRewarded(LocalAdNetwork& net, const std::string& unit = "unit-r") {
        Loaded<RewardedAd> loaded;
        net.loadRewarded(unit, AdRequest{}, loaded.callback());
        // advance() takes a point in time, not a step: at 1.0 with a latency of 0.5 the target is
        // 1.5.
        net.advance(net.now() + net.settings().latency);
        EXPECT_TRUE(loaded.answered);
        if (loaded.ad) loaded.ad->setEvents(events.events());
        return loaded.ad;
    }
    std::shared_ptr<InterstitialAd> loadInterstitial(LocalAdNetwork& net, const std::string& unit = "unit-i") {
        Loaded<InterstitialAd> loaded;
        net.loadInterstitial(unit, AdRequest{}, loaded.callback());
        net.advance(net.now() + net.settings().latency);
        EXPECT_TRUE(loaded.answered);
        if (loaded.ad) loaded.ad->setEvents(events.events());
        return loaded.ad;
    }
    // The reward handler goes to show() and is not one of the FullScreenEvents. Writing to the
    // same recorder puts "earned" in sequence with "opened" and "closed".
    std::function<void(AdReward)> earn() {
        return [this](AdReward r) { events.note("earned " + r.type); };
    }

    // As a fixture member it is built before the network a test body creates and destroyed after
    // it, so the handlers keep a live target throughout.
    Recorder events;
};

TEST_F(AdNetworkTest, LoadAnswersOnlyOnceItsLatencyHasPassed) {
    LocalAdNetwork net(settings("latency=0.5"));
    // Starting at 10 shows that latency counts from the request: the answers are due at 10 + 0.5 =
    // 10.5, not at 0.5.
    net.advance(10.0);
    Loaded<InterstitialAd> inter;
    Loaded<RewardedAd> rewarded;
    net.loadInterstitial("unit-i", AdRequest{}, inter.callback());
    net.loadRewarded("unit-r", AdRequest{}, rewarded.callback());

    net.advance(10.49);
    EXPECT_FALSE(inter.isAnswered());
    EXPECT_FALSE(rewarded.isAnswered());

    // Exactly the due time, so the limit is inclusive.
    net.advance(10.5);
    ASSERT_TRUE(inter.isAnswered());
    ASSERT_TRUE(rewarded.isAnswered());
    ASSERT_TRUE(inter.ad);
    ASSERT_TRUE(rewarded.ad);
    EXPECT_FALSE(inter.error);
    EXPECT_FALSE(rewarded.error);
    EXPECT_TRUE(inter.ad->canShow());
    // One counter numbers the ads of both kinds, in the order they were asked for.
    EXPECT_EQ(inter.ad->responseDescription(), "local-network ad 1 for unit-i");
    EXPECT_EQ(rewarded.ad->responseDescription(), "local-network ad 2 for unit-r");
}

TEST_F(AdNetworkTest, ZeroLatencyAnswersAtTheNextAdvance) {
    LocalAdNetwork net(settings("latency=0"));
    Loaded<InterstitialAd> inter;
    net.loadInterstitial("unit-i", AdRequest{}, inter.callback());
    EXPECT_FALSE(inter.isAnswered());  // nothing arrives between frames
    // The clock stays at 0, yet work already due is delivered; advancing to the present time is
    // how tests flush callbacks.
    net.advance(0.0);
    EXPECT_TRUE(inter.isAnswered());
}

TEST_F(AdNetworkTest, InitialisationCompletesAfterTheLatency) {
    LocalAdNetwork net(settings("latency=0.25"));
    // The completion callback runs on the worker thread, so the counter needs a lock on both
    // sides.
    std::mutex mutex;
    int completed = 0;
    net.initialize([&] {
        std::lock_guard lock(mutex);
        ++completed;
    });
    net.advance(0.2);
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(completed, 0);
    }
    net.advance(0.25);
    // Well past the due time, to show that completion is reported once and not at each later
    // advance.
    net.advance(5.0);
    std::lock_guard lock(mutex);
    EXPECT_EQ(completed, 1);
}

TEST_F(AdNetworkTest, NoFillAnswersWithAnError) {
    LocalAdNetwork net(settings("fill=0,latency=0.1"));
    Loaded<InterstitialAd> inter;
    Loaded<RewardedAd> rewarded;
    net.loadInterstitial("unit-i", AdRequest{}, inter.callback());
    net.loadRewarded("unit-r", AdRequest{}, rewarded.callback());
    net.advance(0.1);
    // No fill is still an answer: the callback runs with a null ad and an error that names the
    // unit.
    ASSERT_TRUE(inter.isAnswered());
    EXPECT_FALSE(inter.ad);
    ASSERT_TRUE(inter.error);
    EXPECT_NE(inter.error->message.find("unit-i"), std::string::npos) << inter.error->message;
    EXPECT_FALSE(rewarded.ad);
    ASSERT_TRUE(rewarded.error);
    EXPECT_FALSE(rewarded.error->message.empty());
}

TEST_F(AdNetworkTest, EmptyAdUnitIsRefused) {
    // Fill is left at its default of 1, so the missing ad can only come from the empty unit id.
    // The refusal arrives through the load callback like any other answer.
    LocalAdNetwork net(settings("latency=0"));
    Loaded<InterstitialAd> inter;
    net.loadInterstitial("", AdRequest{}, inter.callback());
    net.advance(0.0);
    EXPECT_FALSE(inter.ad);
    ASSERT_TRUE(inter.error);
    EXPECT_NE(inter.error->message.find("ad unit id is empty"), std::string::npos);
}

// The fill share comes from the seeded dice: about the asked share, and the
// same seed gives the same answers again.
TEST_F(AdNetworkTest, FillShareIsSeededAndReplayable) {
    // Makes a fresh network for each call, so the dice start from the seed, and returns one
    // character per request in request order, '1' for filled.
    auto pattern = [](unsigned seed) {
        AdNetworkSettings s = settings("fill=0.3,latency=0");
        s.seed = seed;
        LocalAdNetwork net(s);
        // Sized once and never grown: Loaded cannot be moved, and each callback holds the address
        // of its element.
        std::vector<Loaded<InterstitialAd>> loads(200);
        for (auto& l : loads) net.loadInterstitial("unit-i", AdRequest{}, l.callback());
        net.advance(0.0);
        std::string filled;
        for (auto& l : loads) filled += l.ad ? '1' : '0';
        return filled;
    };
    const std::string first = pattern(7);
    const auto hits = std::count(first.begin(), first.end(), '1');
    // 200 requests at 0.3 should fill about 60. The bounds lie 30 to either side, more than four
    // standard deviations of about 6.5, so a fair sequence passes whatever the seed.
    EXPECT_GT(hits, 30);
    EXPECT_LT(hits, 90);
    EXPECT_EQ(pattern(7), first);
    EXPECT_NE(pattern(8), first);
}

TEST_F(AdNetworkTest, CallbacksRunOnTheWorkerThread) {
    LocalAdNetwork net(settings("latency=0.1,length=1"));
    std::thread::id initThread;
    net.initialize([&] { initThread = std::this_thread::get_id(); });
    Loaded<RewardedAd> loaded;
    net.loadRewarded("unit-r", AdRequest{}, loaded.callback());
    net.advance(0.1);
    ASSERT_TRUE(loaded.ad);
    loaded.ad->setEvents(events.events());
    loaded.ad->show(earn());
    // The show ends at 0.1 + 1 = 1.1, so this one advance carries the ad from opening to closing
    // and brings all its events.
    net.advance(2.0);

    const auto me = std::this_thread::get_id();
    // An id that was never set would pass this check as well; the next one rules that out by
    // comparing with the thread that really ran the load callback.
    EXPECT_NE(initThread, me);
    EXPECT_EQ(loaded.thread, initThread);
    // Checked before the loop, which would pass on an empty list.
    ASSERT_EQ(events.threads().size(), 5U);  // opened, impression, paid, earned, closed
    for (auto id : events.threads()) EXPECT_EQ(id, initThread);
}

TEST_F(AdNetworkTest, ShownAdReportsItsEventsInOrderAndClosesAfterItsLength) {
    LocalAdNetwork net(settings("latency=0,length=3"));
    auto ad = loadInterstitial(net);
    ASSERT_TRUE(ad);
    // Moves the show away from time 0, so the end is due at 1 + 3 = 4.
    net.advance(1.0);
    ad->show();
    EXPECT_FALSE(ad->canShow());
    // The overlay is up as soon as show() returns, while the events are looked for only after the
    // next advance.
    auto overlay = net.currentOverlay();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->kind, FullScreenKind::Interstitial);
    EXPECT_FALSE(overlay->rewarded());
    EXPECT_EQ(overlay->adUnit, "unit-i");
    EXPECT_DOUBLE_EQ(overlay->secondsLeft, 3.0);

    // Same time as before: it delivers the opening events without using up any of the ad's length.
    net.advance(1.0);
    EXPECT_EQ(events.calls(),
              (std::vector<std::string>{"opened", "impression",
                                        "paid " + std::to_string(LocalAdNetwork::kInterstitialValueMicros) + " USD"}));
    net.advance(3.9);
    ASSERT_TRUE(net.currentOverlay());
    // 4.0 - 3.9 is not exactly 0.1 in floating point, hence the tolerance.
    EXPECT_NEAR(net.currentOverlay()->secondsLeft, 0.1, 1e-9);
    EXPECT_EQ(events.calls().size(), 3U);

    net.advance(4.0);
    EXPECT_FALSE(net.currentOverlay());
    EXPECT_EQ(events.calls().back(), "closed");
    EXPECT_EQ(events.calls().size(), 4U);
}

struct RewardCase {
    const char* name;
    // Equal to the clock time as well, since with no latency the load and the show both happen at
    // 0.
    double closeAfter;  // seconds after the show; < 0: nobody closes it
    double advanceTo;
    bool earned;
};

// Adds the test parameter to the fixture, so that TEST_P can use the load helpers and the
// recorder.
class RewardedCloseTest : public AdNetworkTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardedCloseTest, RewardOnlyForAVideoWatchedToTheEnd) {
    const RewardCase& c = GetParam();
    LocalAdNetwork net(settings("latency=0,length=3"));
    auto ad = loadRewarded(net);
    ASSERT_TRUE(ad);
    ad->show(earn());
    ASSERT_TRUE(net.currentOverlay());
    EXPECT_TRUE(net.currentOverlay()->rewarded());
    if (c.closeAfter >= 0.0) {
        net.advance(c.closeAfter);
        EXPECT_TRUE(net.closeOverlay());
        EXPECT_FALSE(net.currentOverlay());
    }
    // In the early-close cases this is the time already reached, so it only lets the events of the
    // close come out. In the others it carries the clock to the end or beyond: a single jump from
    // 0 to 30 over a length of 3 still earns the reward once.
    net.advance(c.advanceTo);
    net.advance(c.advanceTo + 10.0);  // nothing more comes later

    std::vector<std::string> expected = {"opened", "impression",
                                         "paid " + std::to_string(LocalAdNetwork::kRewardedValueMicros) + " USD"};
    // The reward comes before "closed". Closing at 2.99 of 3 seconds gives none, reaching 3.0
    // does.
    if (c.earned) expected.push_back(std::string("earned ") + LocalAdNetwork::kRewardType);
    expected.push_back("closed");
    EXPECT_EQ(events.calls(), expected);
    EXPECT_FALSE(net.currentOverlay());
    // With nothing on screen there is nothing to close, and the call says so.
    EXPECT_FALSE(net.closeOverlay());
}

// The last argument makes the case name part of the test name, so names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, RewardedCloseTest,
                         ::testing::Values(RewardCase{"ClosedEarly", 1.0, 1.0, false},
                                           RewardCase{"ClosedJustBeforeTheEnd", 2.99, 2.99, false},
                                           RewardCase{"WatchedToTheEnd", -1.0, 3.0, true},
                                           RewardCase{"WatchedLongPastTheEnd", -1.0, 30.0, true}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(AdNetworkTest, FailedOpeningReportsAnErrorAndShowsNothing) {
    LocalAdNetwork net(settings("latency=0,fail-open=1"));
    auto ad = loadRewarded(net);
    ASSERT_TRUE(ad);
    ad->show(earn());
    EXPECT_FALSE(net.currentOverlay());
    // A failed opening uses the ad up, just as a successful one does.
    EXPECT_FALSE(ad->canShow());
    net.advance(10.0);
    const auto calls = events.calls();
    // The failure is the only report: no "opened", no "earned" and no "closed", even after 10
    // seconds.
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls[0].rfind("failed: ", 0), 0U);
    EXPECT_GT(calls[0].size(), std::string("failed: ").size());
}

TEST_F(AdNetworkTest, FailOpenShareIsAboutTheAskedShare) {
    LocalAdNetwork net(settings("latency=0,length=0,fail-open=0.5"));
    int failed = 0;
    for (int i = 0; i < 100; ++i) {
        auto ad = loadInterstitial(net);
        ASSERT_TRUE(ad);
        ad->show();
        // A failed opening leaves no overlay right after show(), so it can be counted without
        // reading the events.
        if (!net.currentOverlay()) ++failed;
        net.advance(net.now());  // a zero-length overlay closes here
        EXPECT_FALSE(net.currentOverlay());
    }
    // About 50 of 100 are expected. The bounds are five standard deviations away, and the default
    // seed makes each run draw the same sequence.
    EXPECT_GT(failed, 25);
    EXPECT_LT(failed, 75);
}

TEST_F(AdNetworkTest, AnAdShowsOnce) {
    LocalAdNetwork net(settings("latency=0,length=1"));
    auto ad = loadInterstitial(net);
    ASSERT_TRUE(ad);
    ASSERT_TRUE(ad->canShow());
    ad->show();
    EXPECT_FALSE(ad->canShow());
    net.advance(5.0);
    EXPECT_FALSE(ad->canShow());
    // Drops the events of the first show, so that what follows belongs to the second one alone.
    events.clear();

    ad->show();  // again: refused, nothing is put up
    EXPECT_FALSE(net.currentOverlay());
    net.advance(5.0);
    const auto calls = events.calls();
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_NE(calls[0].find("already shown"), std::string::npos) << calls[0];
}

TEST_F(AdNetworkTest, SecondAdCannotOpenOverTheFirst) {
    LocalAdNetwork net(settings("latency=0,length=3"));
    auto first = loadInterstitial(net, "a");
    Recorder second;
    auto other = loadInterstitial(net, "b");
    // Replaces the fixture's handlers that loadInterstitial() attached, so the refusal of the
    // second ad is not mixed with the events of the first.
    other->setEvents(second.events());
    first->show();
    other->show();
    ASSERT_TRUE(net.currentOverlay());
    EXPECT_EQ(net.currentOverlay()->adUnit, "a");
    net.advance(0.0);
    ASSERT_EQ(second.calls().size(), 1U);
    EXPECT_EQ(second.calls()[0].rfind("failed: ", 0), 0U);
}

TEST_F(AdNetworkTest, DestroyedAdCannotShowAndReportsNothing) {
    LocalAdNetwork net(settings("latency=0,length=3"));
    auto ad = loadRewarded(net);
    ASSERT_TRUE(ad);
    ad->show(earn());
    // No advance lies between show() and destroy(), so the opening events were still waiting and
    // have to be dropped too.
    ad->destroy();  // while up: taken down without events
    EXPECT_FALSE(ad->canShow());
    EXPECT_FALSE(net.currentOverlay());
    net.advance(10.0);
    EXPECT_TRUE(events.calls().empty());

    auto fresh = loadInterstitial(net);
    fresh->destroy();
    EXPECT_FALSE(fresh->canShow());
    // Unlike showing an ad twice, showing a destroyed one does not even report a failure.
    fresh->show();
    net.advance(20.0);
    EXPECT_TRUE(events.calls().empty());
    EXPECT_FALSE(net.currentOverlay());
}

TEST_F(AdNetworkTest, ClickOnTheOverlayIsReported) {
    LocalAdNetwork net(settings("latency=0,length=3"));
    EXPECT_FALSE(net.clickOverlay());
    auto ad = loadInterstitial(net);
    ad->show();
    EXPECT_TRUE(net.clickOverlay());
    // Stays below the length of 3, so the click is the last event and "closed" has not followed
    // it.
    net.advance(1.0);
    const auto calls = events.calls();
    EXPECT_EQ(calls.back(), "clicked");
    ASSERT_TRUE(net.currentOverlay());  // a click does not close it
}

// Callbacks may call back into the network (no deadlock); what they start
// waits for the next advance, so a reload loop cannot spin inside one frame.
TEST_F(AdNetworkTest, WorkStartedByACallbackWaitsForTheNextAdvance) {
    LocalAdNetwork net(settings("latency=0,length=3"));
    Loaded<InterstitialAd> second;
    // Runs on the worker thread inside advance(), and calls show() and loadInterstitial() from
    // there. The network must therefore not hold a lock those calls need while it runs a callback.
    net.loadInterstitial("first", AdRequest{}, [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError>) {
        ad->setEvents(events.events());
        ad->show();
        events.note(ad->canShow() ? "can show" : "shown");
        net.loadInterstitial("second", AdRequest{}, second.callback());
    });
    net.advance(0.0);
    // Only the note made in the callback itself is there. The "opened" caused by show() waits,
    // although latency is 0 and it is already due.
    EXPECT_EQ(events.calls(), std::vector<std::string>{"shown"});
    EXPECT_FALSE(second.isAnswered());
    ASSERT_TRUE(net.currentOverlay());

    net.advance(0.0);
    EXPECT_TRUE(second.isAnswered());
    // The earlier "shown" plus the three opening events; the second ad has no handlers attached
    // and adds nothing.
    EXPECT_EQ(events.calls().size(), 4U);  // opened, impression, paid
}

TEST_F(AdNetworkTest, NewSettingsApplyToLaterRequests) {
    LocalAdNetwork net(settings("fill=1,latency=1"));
    Loaded<InterstitialAd> before;
    Loaded<InterstitialAd> after;
    net.loadInterstitial("unit-i", AdRequest{}, before.callback());
    // Fill and latency are both fixed when a request is made. The first one is filled and due at 1
    // by the old values, the second is unfilled and due at 2 by the new ones.
    net.setSettings(settings("fill=0,latency=2"));
    EXPECT_EQ(net.settings().fill, 0.0);
    net.loadInterstitial("unit-i", AdRequest{}, after.callback());
    net.advance(1.0);
    EXPECT_TRUE(before.ad);  // asked while the network still filled
    EXPECT_FALSE(after.isAnswered());
    net.advance(2.0);
    ASSERT_TRUE(after.isAnswered());
    EXPECT_FALSE(after.ad);
}

TEST_F(AdNetworkTest, ClockNeverGoesBack) {
    LocalAdNetwork net(settings("latency=1"));
    net.advance(5.0);
    // An earlier time is ignored. Had the clock dropped to 2, the request below would be due at 3
    // and answered by 5.5; counted from 5 it is due at 6.
    net.advance(2.0);
    EXPECT_DOUBLE_EQ(net.now(), 5.0);
    Loaded<InterstitialAd> inter;
    net.loadInterstitial("unit-i", AdRequest{}, inter.callback());
    net.advance(5.5);
    EXPECT_FALSE(inter.isAnswered());
    net.advance(6.0);
    EXPECT_TRUE(inter.isAnswered());
}

TEST_F(AdNetworkTest, BannerAppearsWhenItsLoadFillsUntilHidden) {
    LocalAdNetwork net(settings("latency=0.5"));
    auto top = net.createBanner("unit-b", AdSize::Banner, AdAnchor::Top);
    auto box = net.createBanner("unit-box", AdSize::MediumRectangle, AdAnchor::BottomLeft);
    EXPECT_TRUE(net.visibleBanners().empty());  // created, not loaded
    top->load(AdRequest{});
    box->load(AdRequest{});
    net.advance(0.4);
    EXPECT_TRUE(net.visibleBanners().empty());
    net.advance(0.5);
    auto shown = net.visibleBanners();
    // The checks below go by position: the banner created and loaded first comes first.
    ASSERT_EQ(shown.size(), 2U);
    EXPECT_EQ(shown[0].adUnit, "unit-b");
    EXPECT_EQ(shown[0].size, AdSize::Banner);
    EXPECT_EQ(shown[0].anchor, AdAnchor::Top);
    EXPECT_EQ(shown[0].width, 320);
    EXPECT_EQ(shown[0].height, 50);
    EXPECT_EQ(shown[1].adUnit, "unit-box");
    EXPECT_EQ(shown[1].anchor, AdAnchor::BottomLeft);
    EXPECT_EQ(shown[1].width, 300);
    EXPECT_EQ(shown[1].height, 250);

    top->hide();
    ASSERT_EQ(net.visibleBanners().size(), 1U);
    EXPECT_EQ(net.visibleBanners()[0].adUnit, "unit-box");
    // There is no advance after this call, so a banner that has filled before returns at once
    // instead of waiting out another latency.
    top->load(AdRequest{});  // loading again shows it again
    EXPECT_EQ(net.visibleBanners().size(), 2U);

    box->destroy();
    EXPECT_EQ(net.visibleBanners().size(), 1U);
    top.reset();  // a dropped view leaves the screen
    EXPECT_TRUE(net.visibleBanners().empty());
}

TEST_F(AdNetworkTest, HiddenBeforeItsLoadAnswersStaysHidden) {
    LocalAdNetwork net(settings("latency=0.5"));
    auto banner = net.createBanner("unit-b", AdSize::Banner, AdAnchor::BottomRight);
    banner->load(AdRequest{});
    // The load is still pending until 0.5; its answer must not undo the hide.
    banner->hide();
    net.advance(1.0);
    EXPECT_TRUE(net.visibleBanners().empty());
}

TEST_F(AdNetworkTest, BannerWithoutFillStaysOffScreen) {
    LocalAdNetwork net(settings("fill=0,latency=0"));
    auto banner = net.createBanner("unit-b", AdSize::Banner, AdAnchor::Top);
    banner->load(AdRequest{});
    net.advance(1.0);
    EXPECT_TRUE(net.visibleBanners().empty());
}

// Pending work is dropped with the network; ads that outlive it are inert.
TEST_F(AdNetworkTest, AdsOutliveTheNetworkSafely) {
    // Declared outside the block so that they outlive the network. The load result is out here
    // too, so its callback has a valid target while the network is torn down.
    std::shared_ptr<InterstitialAd> ad;
    std::shared_ptr<BannerView> banner;
    Loaded<RewardedAd> never;
    {
        LocalAdNetwork net(settings("latency=0,length=3"));
        ad = loadInterstitial(net);
        banner = net.createBanner("unit-b", AdSize::Banner, AdAnchor::Top);
        // Due at the next advance, which never comes, so it is still pending when the network
        // goes.
        net.loadRewarded("unit-r", AdRequest{}, never.callback());
        ad->show();
    }
    EXPECT_FALSE(never.isAnswered());
    EXPECT_FALSE(ad->canShow());
    // From here on each call reaches an object whose network is gone. None may crash or report
    // anything, not even a failed opening.
    ad->show();
    ad->destroy();
    banner->load(AdRequest{});
    banner->hide();
    EXPECT_TRUE(events.calls().empty());
}

// --- Settings

TEST(AdNetworkSettingsTest, DefaultsAndGoodTexts) {
    const AdNetworkSettings defaults;
    EXPECT_EQ(defaults.fill, 1.0);
    EXPECT_EQ(defaults.latency, 0.5);
    EXPECT_EQ(defaults.length, 3.0);
    EXPECT_EQ(defaults.failOpen, 0.0);

    // Keys not named keep their defaults, and an empty text is valid. Spaces around keys and
    // values are ignored, and a repeated key takes its last value: "fill=0.25,fill=0.75" gives
    // 0.75.
    struct Case {
        const char* text;
        double fill, latency, length, failOpen;
        unsigned seed;
    };
    const Case cases[] = {
        {"", 1.0, 0.5, 3.0, 0.0, 1},
        {"fill=1,latency=0.5,length=3,fail-open=0.2", 1.0, 0.5, 3.0, 0.2, 1},
        {"fill=0", 0.0, 0.5, 3.0, 0.0, 1},
        {" latency = 2 , length=10 ", 1.0, 2.0, 10.0, 0.0, 1},
        {"fail-open=1,seed=42", 1.0, 0.5, 3.0, 1.0, 42},
        {"latency=0,length=0", 1.0, 0.0, 0.0, 0.0, 1},
        {"fill=0.25,fill=0.75", 0.75, 0.5, 3.0, 0.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        AdNetworkSettings s;
        std::string error;
        ASSERT_TRUE(s.applyText(c.text, error)) << error;
        EXPECT_EQ(s.fill, c.fill);
        EXPECT_EQ(s.latency, c.latency);
        EXPECT_EQ(s.length, c.length);
        EXPECT_EQ(s.failOpen, c.failOpen);
        EXPECT_EQ(s.seed, c.seed);
    }
}

TEST(AdNetworkSettingsTest, BadTextsNameTheBadItemAndChangeNothing) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // Shares must lie between 0 and 1, times must be finite and not negative, and the seed must be
    // a whole number from 0 up. The message quotes the offending item as written, so it can be
    // found in a long text.
    const Case cases[] = {
        {"fil=1", "unknown key \"fil\""},
        {"fill=1,speed=3", "unknown key \"speed\""},
        {"fill=abc", "\"fill=abc\""},
        {"fill=", "\"fill=\""},
        {"fill=0.5x", "\"fill=0.5x\""},
        {"fill=1.5", "\"fill=1.5\""},
        {"fail-open=-0.1", "\"fail-open=-0.1\""},
        {"latency=-1", "\"latency=-1\""},
        {"length=inf", "\"length=inf\""},
        {"latency=nan", "\"latency=nan\""},
        {"seed=1.5", "\"seed=1.5\""},
        {"seed=-3", "\"seed=-3\""},
        {"fill", "\"fill\""},
        {"fill=1,,latency=2", "empty item"},
        {"latency=2,fill=2", "\"fill=2\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        AdNetworkSettings s;
        // Neither the default of 0.5 nor a value used in the cases, so both a reset and a partial
        // change would show. In "latency=2,fill=2" the first item is good, yet latency must stay
        // 7.
        s.latency = 7.0;
        std::string error;
        EXPECT_FALSE(s.applyText(c.text, error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(s.latency, 7.0);  // the good items before the bad one are not applied
        EXPECT_EQ(s.fill, 1.0);
    }
}

TEST(AdNetworkSettingsTest, JsonObject) {
    AdNetworkSettings s;
    std::string error;
    ASSERT_TRUE(s.applyJson(nlohmann::json::parse(R"({"fill": 0.5, "latency": 0, "length": 4, "fail-open": 0.1,
                                                   "seed": 9})"),
                            error))
        << error;
    EXPECT_EQ(s.fill, 0.5);
    // Whole JSON numbers are accepted for settings held as doubles.
    EXPECT_EQ(s.latency, 0.0);
    EXPECT_EQ(s.length, 4.0);
    EXPECT_EQ(s.failOpen, 0.1);
    EXPECT_EQ(s.seed, 9U);

    struct Case {
        const char* json;
        const char* mentions;
    };
    // Types are strict: the string "1" does not count as a number, and null does not mean "keep
    // the default".
    const Case bad[] = {
        {R"({"fil": 1})", "unknown key \"fil\""}, {R"({"fill": "1"})", "\"fill\": \"1\""},
        {R"({"fill": 3})", "\"fill\": 3"},        {R"({"latency": null})", "\"latency\": null"},
        {R"([1, 2])", "expected a JSON object"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.json);
        AdNetworkSettings before;
        // Differs from the default of 3, so a refused object that reset the settings would be
        // noticed.
        before.length = 8.0;
        AdNetworkSettings t = before;
        EXPECT_FALSE(t.applyJson(nlohmann::json::parse(c.json), error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(t.length, 8.0);
    }
}

TEST(AdNetworkSettingsTest, TextRoundTrips) {
    AdNetworkSettings s;
    std::string error;
    // The fractions are powers of two, so they are exact both as doubles and as short decimals,
    // and rounding cannot blur the comparison.
    ASSERT_TRUE(s.applyText("fill=0.5,latency=0.25,length=2,fail-open=0.125,seed=3", error));
    AdNetworkSettings back;
    ASSERT_TRUE(back.applyText(s.toText(), error)) << error;
    EXPECT_EQ(back.toText(), s.toText());
    // Equal texts alone would not reveal a key that toText() leaves out, since it would be absent
    // from both; a lost fail-open would read back as 0 here.
    EXPECT_EQ(back.failOpen, 0.125);
}

}  // namespace
}  // namespace wh
