#pragma once
// The local, simulated ad network behind platform/ads.h.
//
// It never reads the wall clock: the engine calls advance() once per frame with
// its unscaled clock, so tests drive time by hand and a paused game still plays
// ads. Load answers, initialisation and ad events are due at a point of that
// clock; advance() hands what is due to the network's worker thread and waits
// until the worker has delivered it, so callbacks arrive on the worker thread
// yet every run with the same seed and the same calls gives the same results.
// Work that a callback starts during an advance is delivered by the next one.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ScreenOverlays.h"
#include "engine/sdk/AdNetworkSettings.h"
#include "platform/ads.h"

namespace wh {

class LocalAdNetwork final : public AdSdk {
public:
    // The reward a rewarded video pays when watched to the end.
    static constexpr const char* kRewardType = "reward";
    static constexpr double kRewardAmount = 1.0;
    // What one shown ad pays, in millionths of a dollar.
    static constexpr long long kInterstitialValueMicros = 12000;
    static constexpr long long kRewardedValueMicros = 25000;

    explicit LocalAdNetwork(AdNetworkSettings settings = {});
    ~LocalAdNetwork() override;
    LocalAdNetwork(const LocalAdNetwork&) = delete;
    LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

    // AdSdk. A banner view appears once a load into it fills and stays until it
    // is hidden or destroyed; a later load shows it again.
    void initialize(std::function<void()> onComplete) override;
    std::shared_ptr<BannerView> createBanner(const std::string& adUnit, AdSize size, AdAnchor anchor) override;
    void loadInterstitial(const std::string& adUnit, const AdRequest& request, InterstitialLoaded done) override;
    void loadRewarded(const std::string& adUnit, const AdRequest& request, RewardedLoaded done) override;

    // Moves the network's clock to unscaledSeconds (it never goes back) and
    // returns once every callback due by then has run on the worker thread.
    // Called from one thread, never from a callback.
    void advance(double unscaledSeconds);
    double now() const;

    // Banners on screen, oldest first.
    std::vector<BannerPlaceholder> visibleBanners() const;
    // The full-screen ad that is up, if any.
    std::optional<OverlayInfo> currentOverlay() const;
    // The player closes the overlay. A rewarded video closed before its end
    // earns nothing. False when nothing is up.
    bool closeOverlay();
    // The player taps the overlay: reports a click. False when nothing is up.
    bool clickOverlay();

    AdNetworkSettings settings() const;
    // Applies to what is asked from now on; answers already due keep theirs.
    // A different seed restarts the dice.
    void setSettings(const AdNetworkSettings& settings);

private:
    struct Core;
    class Banner;
    class FullScreen;
    template <class Base>
    class AdHandle;
    class Interstitial;
    class Rewarded;

    template <class Ad, class Done>
    void load(FullScreenKind kind, const std::string& adUnit, Done done);

    std::shared_ptr<Core> core_;
};

}  // namespace wh
