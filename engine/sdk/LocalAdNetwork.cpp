/*
 * Simulates an ad network on a clock that moves only in advance(). Requests and ad events are
 * queued with a due time; advance() sets the clock, ends an overlay whose time is up, hands the
 * due work to a single worker thread and waits for it. Callbacks thus run on the worker while the
 * caller of advance() is blocked. Fills and failures are drawn when the request is made, not when
 * it is answered, so the same seed and order of calls give the same results.
 */
#include "engine/sdk/LocalAdNetwork.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "platform/log.h"

namespace wh {

namespace {

// Visible when filled and not hidden. filled does not go back to false: after one successful load,
// a later load without fill leaves the banner as it was.
struct BannerRecord {
    std::uint64_t id = 0;
    BannerPlaceholder placeholder;
    bool filled = false;
    bool hidden = false;
};

// show() turns Ready into Spent, even if the ad then fails to open. Destroyed is final and can
// follow either.
enum class AdStatus { Ready, Spent, Destroyed };

}  // namespace

// The state the network, its worker and every ad share. Everything in it is
// guarded by mutex. User callbacks never run, and are never destroyed, while
// the mutex is held: they may call back into the network.
struct LocalAdNetwork::Core : std::enable_shared_from_this<Core> {
    struct Showing {
        // Shared, so the ad lives on while it is up even if the game drops its handle.
        std::shared_ptr<FullScreen> ad;
        double endsAt = 0.0;
        std::function<void(AdReward)> onEarned;
    };
    // Work due at a time, in the order it was queued.
    using Queue = std::map<std::pair<double, std::uint64_t>, std::function<void()>>;

    explicit Core(const AdNetworkSettings& s) : settings(s), dice(s.seed) {}

    std::mutex mutex;
    std::condition_variable wake;       // the worker waits for a batch or the end
    std::condition_variable delivered;  // advance() waits for the worker
    AdNetworkSettings settings;
    std::mt19937 dice;
    double now = 0.0;
    // Makes each queue key unique and keeps work with the same due time in the order it was
    // queued.
    std::uint64_t nextSeq = 0;
    Queue queue;
    // The batch being delivered: work due by batchTime that was queued before batchLimit.
    std::uint64_t batchesAsked = 0;
    // Equal to batchesAsked when the worker has nothing left to deliver.
    std::uint64_t batchesDone = 0;
    double batchTime = 0.0;
    std::uint64_t batchLimit = 0;
    bool stopping = false;
    // Set by the worker itself. Until then it is the default id, which equals that of no running
    // thread.
    std::thread::id workerId;
    std::thread worker;
    int adsLoaded = 0;
    std::uint64_t nextBannerId = 1;
    std::vector<BannerRecord> banners;
    std::optional<Showing> overlay;

    // Draws from 0 up to but not including 1, so a share of 0 never succeeds and a share of 1
    // always does. Both still use up a draw.
    bool roll(double share) { return std::uniform_real_distribution<double>(0.0, 1.0)(dice) < share; }
    void schedule(double at, std::function<void()> work) { queue.emplace(std::pair{at, nextSeq++}, std::move(work)); }
    // The pointer is valid only until banners changes, so use it under the same lock.
    BannerRecord* banner(std::uint64_t id) {
        auto it = std::find_if(banners.begin(), banners.end(), [&](const BannerRecord& b) { return b.id == id; });
        return it == banners.end() ? nullptr : &*it;
    }
    // The queue is sorted by time, so the search ends at the first entry after batchTime. Work
    // queued during the delivery is skipped: with batchLimit 5, a callback that queues number 5
    // for the current time has it run in the next advance(). Otherwise callbacks that keep
    // queueing work could hold advance() forever.
    Queue::iterator nextInBatch() {
        for (auto it = queue.begin(); it != queue.end() && it->first.first <= batchTime; ++it) {
            if (it->first.second < batchLimit) return it;
        }
        return queue.end();
    }
    // Ends the overlay and queues its reward (when earned) and its closed event.
    std::optional<Showing> endOverlay(bool earned);
    void scheduleEvent(double at, const std::shared_ptr<FullScreen>& ad,
                       std::function<void(const FullScreenEvents&)> call);
    void workerLoop();
};

// One loaded full-screen ad; the handles given to the game share it with the
// overlay and with queued events.
class LocalAdNetwork::FullScreen : public std::enable_shared_from_this<FullScreen> {
public:
    FullScreen(std::shared_ptr<Core> core, FullScreenKind kind, std::string adUnit, int number)
        : core_(std::move(core)),
          kind_(kind),
          adUnit_(std::move(adUnit)),
          description_("local-network ad " + std::to_string(number) + " for " + adUnit_) {}

    FullScreenKind kind() const { return kind_; }
    const std::string& adUnit() const { return adUnit_; }
    const std::string& description() const { return description_; }

    bool canShow() const {
        std::lock_guard lock(core_->mutex);
        return !core_->stopping && status_ == AdStatus::Ready;
    }

    void setEvents(FullScreenEvents events) {
        std::lock_guard lock(core_->mutex);
        std::swap(events_, events);  // the old ones go after the unlock
    }

    bool live() const {
        std::lock_guard lock(core_->mutex);
        return status_ != AdStatus::Destroyed;
    }

    // The events to deliver now; none once the ad is destroyed. Worker thread.
    std::optional<FullScreenEvents> eventsForDelivery() const {
        std::lock_guard lock(core_->mutex);
        if (status_ == AdStatus::Destroyed) return std::nullopt;
        // A copy, so the callbacks run without the lock and stay alive even if one of them calls
        // setEvents() or destroy().
        return events_;
    }

    void destroy() {
        // Declared before the lock and so destroyed after it is released. What the callbacks own
        // may call back into the network when it goes.
        FullScreenEvents dropped;
        std::optional<Core::Showing> overlay;
        std::lock_guard lock(core_->mutex);
        if (status_ == AdStatus::Destroyed) return;
        status_ = AdStatus::Destroyed;
        std::swap(dropped, events_);
        // Taken down silently: a destroyed ad reports nothing.
        if (core_->overlay && core_->overlay->ad.get() == this) overlay.swap(core_->overlay);
    }

    // Needs an ad in state Ready. Most refusals are queued as failedToOpen and reach the game in
    // the next advance(); a destroyed ad only writes a log line, and a stopping network does
    // nothing.
    void show(std::function<void(AdReward)> onEarned) {
        std::unique_lock lock(core_->mutex);
        Core& core = *core_;
        if (core.stopping) return;
        if (status_ == AdStatus::Destroyed) {
            lock.unlock();
            logError("local ad network: show() of " + description_ + ", which was destroyed; load a new ad");
            return;
        }
        // Queued events hold this pointer, so the ad outlives a handle that is dropped right after
        // show().
        auto self = shared_from_this();
        auto fail = [&](std::string message) {
            core.scheduleEvent(core.now, self, [error = AdError{std::move(message)}](const FullScreenEvents& e) {
                if (e.failedToOpen) e.failedToOpen(error);
            });
        };
        if (status_ != AdStatus::Ready) return fail(description_ + " was already shown; load a new ad");
        // Set before the two checks below, so an ad that could not open is used up as well and a
        // new one must be loaded.
        status_ = AdStatus::Spent;
        if (core.overlay) return fail("cannot show " + description_ + " while another full-screen ad is up");
        // Drawn only when nothing else prevents the ad, so a refused show() does not shift the
        // random sequence.
        if (core.roll(core.settings.failOpen)) return fail(description_ + " failed to open (simulated failure)");

        // The overlay is up from this moment, before opened is delivered. Shown at 10 with a
        // length of 3, it ends at 13, whatever setSettings() changes later.
        core.overlay = Core::Showing{self, core.now + core.settings.length, std::move(onEarned)};
        const long long micros = kind_ == FullScreenKind::Rewarded ? kRewardedValueMicros : kInterstitialValueMicros;
        // These three are due at the same time, so their order here is the order in which the game
        // gets them.
        core.scheduleEvent(core.now, self, [](const FullScreenEvents& e) {
            if (e.opened) e.opened();
        });
        core.scheduleEvent(core.now, self, [](const FullScreenEvents& e) {
            if (e.impression) e.impression();
        });
        core.scheduleEvent(core.now, self, [micros](const FullScreenEvents& e) {
            if (e.paid) e.paid(AdValue{micros, "USD"});
        });
    }

private:
    const std::shared_ptr<Core> core_;
    const FullScreenKind kind_;
    const std::string adUnit_;
    // Built from adUnit_, so it must stay declared after it.
    const std::string description_;
    AdStatus status_ = AdStatus::Ready;
    FullScreenEvents events_;
};

// The handle the game holds; Base is InterstitialAd or RewardedAd.
template <class Base>
class LocalAdNetwork::AdHandle : public Base {
public:
    explicit AdHandle(std::shared_ptr<FullScreen> ad) : ad_(std::move(ad)) {}
    bool canShow() const override { return ad_->canShow(); }
    void destroy() override { ad_->destroy(); }
    std::string responseDescription() const override { return ad_->description(); }
    void setEvents(FullScreenEvents events) override { ad_->setEvents(std::move(events)); }

protected:
    std::shared_ptr<FullScreen> ad_;
};

class LocalAdNetwork::Interstitial final : public AdHandle<InterstitialAd> {
public:
    using AdHandle::AdHandle;
    void show() override { ad_->show(nullptr); }
};

class LocalAdNetwork::Rewarded final : public AdHandle<RewardedAd> {
public:
    using AdHandle::AdHandle;
    void show(std::function<void(AdReward)> onEarned) override { ad_->show(std::move(onEarned)); }
};

// A banner view: a record in the core, removed when the view is destroyed or dropped.
class LocalAdNetwork::Banner final : public BannerView {
public:
    Banner(std::shared_ptr<Core> core, std::uint64_t id) : core_(std::move(core)), id_(id) {}
    // After an explicit destroy() the record is gone and this second call finds nothing to erase.
    ~Banner() override { destroy(); }
    Banner(const Banner&) = delete;
    Banner& operator=(const Banner&) = delete;

    void load(const AdRequest&) override {
        std::lock_guard lock(core_->mutex);
        Core& core = *core_;
        BannerRecord* record = core.banner(id_);
        if (core.stopping || !record) return;
        // If an earlier load was filled, this brings a hidden banner back at once, without waiting
        // for the new answer.
        record->hidden = false;
        const bool filled = core.roll(core.settings.fill);
        // Holds the id and not the record, which may move or be removed before the answer is due.
        // The plain pointer to the core is enough, because this work sits in the core's own queue
        // and the worker is joined before the network lets go of the core.
        core.schedule(core.now + core.settings.latency, [c = &core, id = id_, filled] {
            std::string unit;
            {
                std::lock_guard held(c->mutex);
                BannerRecord* r = c->banner(id);
                if (!r) return;
                if (filled) r->filled = true;
                // Copied under the lock, so the log line below can be written without it.
                unit = r->placeholder.adUnit;
            }
            if (!filled) logInfo("local ad network: no fill for the banner " + unit);
        });
    }

    void hide() override {
        std::lock_guard lock(core_->mutex);
        if (BannerRecord* record = core_->banner(id_)) record->hidden = true;
    }

    void destroy() override {
        std::lock_guard lock(core_->mutex);
        std::erase_if(core_->banners, [&](const BannerRecord& b) { return b.id == id_; });
    }

private:
    const std::shared_ptr<Core> core_;
    const std::uint64_t id_;
};

// Needs the mutex held and an overlay present. The ended showing is returned so that the caller
// can release it after the unlock, as it may hold the last reference to the ad.
std::optional<LocalAdNetwork::Core::Showing> LocalAdNetwork::Core::endOverlay(bool earned) {
    std::optional<Showing> ended;
    ended.swap(overlay);
    const std::shared_ptr<FullScreen>& ad = ended->ad;
    // Uses the planned end when the frame comes late: an overlay ending at 13 but noticed at 13.4
    // gets its events at 13, before other work due at 13.2. Closed early at 12, it gets them at
    // 12.
    const double at = std::min(now, ended->endsAt);
    if (earned && ad->kind() == FullScreenKind::Rewarded) {
        // Only while the ad lives: a destroyed ad reports nothing.
        schedule(at, [ad, onEarned = std::move(ended->onEarned)] {
            if (onEarned && ad->live()) onEarned(AdReward{kRewardType, kRewardAmount});
        });
    }
    // Queued after the reward with the same time, so the game hears of the reward first.
    scheduleEvent(at, ad, [](const FullScreenEvents& e) {
        if (e.closed) e.closed();
    });
    return ended;
}

void LocalAdNetwork::Core::scheduleEvent(double at, const std::shared_ptr<FullScreen>& ad,
                                         std::function<void(const FullScreenEvents&)> call) {
    // The events are looked up at delivery, so callbacks set after this was queued are used, and a
    // destroyed ad gets none.
    schedule(at, [ad, call = std::move(call)] {
        if (auto events = ad->eventsForDelivery()) call(*events);
    });
}

void LocalAdNetwork::Core::workerLoop() {
    std::unique_lock lock(mutex);
    workerId = std::this_thread::get_id();
    for (;;) {
        // The condition is tested before waiting, so a batch asked for before the worker got here
        // is not missed.
        wake.wait(lock, [&] { return stopping || batchesAsked > batchesDone; });
        if (stopping) return;
        // Searches anew after each piece of work, because the queue may have changed while the
        // mutex was free.
        for (auto it = nextInBatch(); it != queue.end() && !stopping; it = nextInBatch()) {
            {
                // Moved out and erased before the unlock, because the work may itself add to the
                // queue.
                std::function<void()> work = std::move(it->second);
                queue.erase(it);
                lock.unlock();
                // An exception that left the thread function would end the program. It is logged
                // instead and the batch goes on.
                try {
                    work();
                } catch (const std::exception& e) {
                    logError(std::string("local ad network: an ad callback threw: ") + e.what());
                } catch (...) {
                    logError("local ad network: an ad callback threw");
                }
            }  // what the work held goes before the lock is taken again
            lock.lock();
        }
        // Changed under the mutex, so advance() cannot miss it between its test and falling
        // asleep.
        batchesDone = batchesAsked;
        delivered.notify_all();
    }
}

LocalAdNetwork::LocalAdNetwork(AdNetworkSettings settings) : core_(std::make_shared<Core>(settings)) {
    // Started once the core is complete. The plain pointer holds because the destructor joins the
    // thread before core_ is released.
    core_->worker = std::thread([c = core_.get()] { c->workerLoop(); });
}

// Stops the worker, then takes out the queue and the overlay; both locals are declared first so
// that their callbacks are destroyed after the unlock. Ads and banners the game still holds keep
// the core alive, but with stopping set they no longer show or load.
LocalAdNetwork::~LocalAdNetwork() {
    Core::Queue dropped;
    std::optional<Core::Showing> overlay;
    {
        std::lock_guard lock(core_->mutex);
        core_->stopping = true;
        core_->wake.notify_all();
    }
    // Must be done without the mutex, which the worker needs in order to see stopping and return.
    core_->worker.join();
    std::lock_guard lock(core_->mutex);
    dropped.swap(core_->queue);
    overlay.swap(core_->overlay);
}

void LocalAdNetwork::initialize(std::function<void()> onComplete) {
    std::lock_guard lock(core_->mutex);
    core_->schedule(core_->now + core_->settings.latency, [done = std::move(onComplete)] {
        if (done) done();
    });
}

std::shared_ptr<BannerView> LocalAdNetwork::createBanner(const std::string& adUnit, AdSize size, AdAnchor anchor) {
    std::lock_guard lock(core_->mutex);
    // Ids are not reused, so an old answer cannot reach a newer banner.
    const std::uint64_t id = core_->nextBannerId++;
    // A medium rectangle gets 300 by 250, every other size 320 by 50.
    const bool box = size == AdSize::MediumRectangle;
    core_->banners.push_back(
        BannerRecord{id, BannerPlaceholder{adUnit, size, anchor, box ? 300 : 320, box ? 250 : 50}});
    return std::make_shared<Banner>(core_, id);
}

template <class Ad, class Done>
void LocalAdNetwork::load(FullScreenKind kind, const std::string& adUnit, Done done) {
    std::lock_guard lock(core_->mutex);
    Core& core = *core_;
    // The roll stands first, so a load with an empty ad unit uses up a draw like any other and
    // later results stay the same.
    const bool filled = core.roll(core_->settings.fill) && !adUnit.empty();
    // Only filled loads are counted, so two loads with a failed one between them are numbers 1 and
    // 2.
    const int number = filled ? ++core.adsLoaded : 0;
    core.schedule(
        core.now + core_->settings.latency, [c = &core, kind, adUnit, filled, number, done = std::move(done)] {
            if (!done) return;
            if (adUnit.empty()) {
                done(nullptr, AdError{"local ad network: the ad unit id is empty; configure one"});
            } else if (!filled) {
                done(nullptr, AdError{"local ad network: no fill for " + adUnit});
            } else {
                // The ad gets its shared ownership of the core only now. Holding it in the queued
                // work would make the core own itself.
                done(std::make_shared<Ad>(std::make_shared<FullScreen>(c->shared_from_this(), kind, adUnit, number)),
                     std::nullopt);
            }
        });
}

void LocalAdNetwork::loadInterstitial(const std::string& adUnit, const AdRequest&, InterstitialLoaded done) {
    load<Interstitial>(FullScreenKind::Interstitial, adUnit, std::move(done));
}

void LocalAdNetwork::loadRewarded(const std::string& adUnit, const AdRequest&, RewardedLoaded done) {
    load<Rewarded>(FullScreenKind::Rewarded, adUnit, std::move(done));
}

// Takes the absolute time, not a step: after advance(10), a call with 9 leaves the clock at 10.
// Callbacks of the due work have run when it returns, unless the network is stopping.
void LocalAdNetwork::advance(double unscaledSeconds) {
    std::optional<Core::Showing> ended;  // released after the unlock
    std::unique_lock lock(core_->mutex);
    Core& core = *core_;
    // The worker would wait here for a batch that only it can finish, so the call is refused.
    if (std::this_thread::get_id() == core.workerId) {
        lock.unlock();
        logError("local ad network: advance() called from an ad callback; call it from the frame loop");
        return;
    }
    if (unscaledSeconds > core.now) core.now = unscaledSeconds;
    // Done before batchLimit is taken, so the reward and closed events queued here are delivered
    // in this same call.
    if (core.overlay && core.now >= core.overlay->endsAt) ended = core.endOverlay(true);
    core.batchTime = core.now;
    core.batchLimit = core.nextSeq;
    // Most frames nothing is due: skip the hand-over to the worker then.
    if (core.nextInBatch() == core.queue.end()) return;
    ++core.batchesAsked;
    core.wake.notify_all();
    // Waiting releases the mutex, which the worker and the callbacks need.
    core.delivered.wait(lock, [&] { return core.stopping || core.batchesDone == core.batchesAsked; });
}

AdNetworkSettings LocalAdNetwork::settings() const {
    std::lock_guard lock(core_->mutex);
    return core_->settings;
}

void LocalAdNetwork::setSettings(const AdNetworkSettings& settings) {
    std::lock_guard lock(core_->mutex);
    // Only a new seed restarts the random sequence. Work already queued keeps its time and outcome
    // whatever changes here.
    if (settings.seed != core_->settings.seed) core_->dice.seed(settings.seed);
    core_->settings = settings;
}

double LocalAdNetwork::now() const {
    std::lock_guard lock(core_->mutex);
    return core_->now;
}

std::vector<BannerPlaceholder> LocalAdNetwork::visibleBanners() const {
    std::vector<BannerPlaceholder> out;
    std::lock_guard lock(core_->mutex);
    for (const BannerRecord& b : core_->banners) {
        if (b.filled && !b.hidden) out.push_back(b.placeholder);
    }
    return out;
}

std::optional<OverlayInfo> LocalAdNetwork::currentOverlay() const {
    std::lock_guard lock(core_->mutex);
    if (!core_->overlay) return std::nullopt;
    // These getters read constant members and take no lock. canShow() or live() would lock the
    // mutex a second time and must not be called here.
    const FullScreen& ad = *core_->overlay->ad;
    return OverlayInfo{ad.kind(), ad.adUnit(), ad.description(), std::max(0.0, core_->overlay->endsAt - core_->now)};
}

bool LocalAdNetwork::closeOverlay() {
    std::optional<Core::Showing> ended;
    std::lock_guard lock(core_->mutex);
    if (!core_->overlay) return false;
    // Closing counts as watched only from the end time on: with an end at 13, closing at 12 sends
    // just closed, while closing at 13 earns the reward of a rewarded ad too.
    ended = core_->endOverlay(core_->now >= core_->overlay->endsAt);
    return true;
}

bool LocalAdNetwork::clickOverlay() {
    std::lock_guard lock(core_->mutex);
    if (!core_->overlay) return false;
    // The overlay stays up after a click; the event goes out with the next advance().
    core_->scheduleEvent(core_->now, core_->overlay->ad, [](const FullScreenEvents& e) {
        if (e.clicked) e.clicked();
    });
    return true;
}

}  // namespace wh
