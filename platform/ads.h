#pragma once
// The ad SDK and the consent SDK. Callbacks may arrive on another thread;
// whoever needs the main loop posts the work there.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace wh {

enum class AdSize { Banner, MediumRectangle };  // 320x50 and 300x250
enum class AdAnchor { TopLeft, Top, TopRight, Center, BottomLeft, Bottom, BottomRight };

struct AdRequest {};  // a default request, no targeting

struct AdError {
    std::string message;
};

struct AdValue {
    long long valueMicros = 0;  // millionths of the currency unit
    std::string currencyCode;
};

struct AdReward {
    std::string type;
    double amount = 0.0;
};

// The events of a full-screen ad.
struct FullScreenEvents {
    std::function<void(AdValue)> paid;
    std::function<void()> impression;
    std::function<void()> clicked;
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(AdError)> failedToOpen;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void load(const AdRequest& request) = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;
};

class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    virtual bool canShow() const = 0;
    virtual void destroy() = 0;
    virtual std::string responseDescription() const = 0;
    virtual void setEvents(FullScreenEvents events) = 0;
};

class InterstitialAd : public FullScreenAd {
public:
    virtual void show() = 0;
};

class RewardedAd : public FullScreenAd {
public:
    // onEarned runs when the player has watched to the end.
    virtual void show(std::function<void(AdReward)> onEarned) = 0;
};

class AdSdk {
public:
    using InterstitialLoaded = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;
    using RewardedLoaded = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;

    virtual ~AdSdk() = default;
    virtual void initialize(std::function<void()> onComplete) = 0;
    virtual std::shared_ptr<BannerView> createBanner(const std::string& adUnit, AdSize size, AdAnchor anchor) = 0;
    virtual void loadInterstitial(const std::string& adUnit, const AdRequest& request, InterstitialLoaded done) = 0;
    virtual void loadRewarded(const std::string& adUnit, const AdRequest& request, RewardedLoaded done) = 0;
};

class ConsentService {
public:
    virtual ~ConsentService() = default;
    // Asks (once per run) whether ads may be requested and whether a consent
    // form is available. The answer may come on another thread.
    virtual void requestInfo(std::function<void(bool canRequestAds, bool formAvailable)> done) = 0;
    // Shows the form when one is needed; done runs once it has been handled.
    virtual void showFormIfRequired(std::function<void()> done) = 0;
};

}  // namespace wh
