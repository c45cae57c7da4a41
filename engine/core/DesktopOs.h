#pragma once
// The operating system on a desktop: addresses open in the browser through
// an argument vector (never a shell), quitting ends the loop cleanly.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/os.h"

namespace wh {

class DesktopOs final : public Os {
public:
    DesktopOs(bool headless, std::map<std::string, std::string, std::less<>> config);

    bool openAddress(std::string_view address) override;
    void quit() override { quitRequested_ = true; }
    bool quitRequested() const override { return quitRequested_; }
    bool backKeyHeld() const override { return false; }
    PlatformKind platform() const override { return PlatformKind::Desktop; }
    int frameRate() const override { return frameRate_; }
    void setFrameRate(int framesPerSecond) override;
    std::string config(std::string_view key, std::string_view fallback) const override;
    bool replayAvailable() const override { return replayAvailable_; }
    void watchReplay() override { watchRequested_ = replayAvailable_; }

    // Set by the app before the first scene: a replay offers what its recorded run offered.
    void offerReplays(bool offered) { replayAvailable_ = offered; }
    // Whether the player asked to watch since the last call.
    bool takeWatchRequest() { return std::exchange(watchRequested_, false); }

    // Only http, https and the store-page scheme are opened.
    static bool allowedAddress(std::string_view address);
    const std::vector<std::string>& openedAddresses() const { return opened_; }

private:
    bool headless_;
    bool quitRequested_ = false;
    int frameRate_ = 60;
    bool replayAvailable_ = false;
    bool watchRequested_ = false;
    std::map<std::string, std::string, std::less<>> config_;
    std::vector<std::string> opened_;
};

}  // namespace wh
