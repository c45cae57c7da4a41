#pragma once
// The operating system: addresses, quitting, the back key, and the
// configuration of the platform layer (content/config).

#include <string>
#include <string_view>

namespace wh {

enum class PlatformKind { Desktop, Android };

class Os {
public:
    virtual ~Os() = default;
    // Opens an http, https or store-page address in the browser or store.
    // Anything else is refused with an error line; returns whether it opened.
    virtual bool openAddress(std::string_view address) = 0;
    // Ends the run cleanly after the current frame.
    virtual void quit() = 0;
    virtual bool quitRequested() const = 0;
    // The Android back key; always false on other platforms.
    virtual bool backKeyHeld() const = 0;
    virtual PlatformKind platform() const = 0;
    // Frames a second the frame loop aims for (60, or 30 to save the battery).
    virtual int frameRate() const = 0;
    virtual void setFrameRate(int framesPerSecond) = 0;
    // The window build plays the last run again in a window of its own
    // ("Watch replay"), from the start of the scene it is in; headless runs
    // do not offer it. Watching changes nothing of this run or its save.
    virtual bool replayAvailable() const = 0;
    virtual void watchReplay() = 0;
    // A value of content/config, or fallback when it has none.
    virtual std::string config(std::string_view key, std::string_view fallback = "") const = 0;
};

}  // namespace wh
