#pragma once
// The game in a window: SDL2 events into the engine (pointer, keys, gamepad),
// the frame drawn by the frame renderer on an OpenGL ES 3.0 context of the
// window.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Presenter.h"
#include "engine/window/FrameRecord.h"
#include "engine/window/FrameRenderer.h"
#include "engine/window/ScreenInput.h"
#include "platform/vehicle.h"

struct SDL_Window;
union SDL_Event;
struct _SDL_GameController;

namespace wh {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool showFps = false;
    ScreenShape shape;  // safe area and density, when known
    std::filesystem::path contentDir;
};

struct WindowFailure {
    std::string reason;
    bool noGles = false;  // the machine offers no OpenGL ES 3.0: the game cannot show itself
};

class WindowPresenter final : public Presenter {
public:
    // True when a display can be reached (X11 or Wayland), or SDL_VIDEODRIVER
    // names a video driver.
    static bool displayAvailable();
    // Opens the window; nothing (with the reason) when it cannot.
    static std::unique_ptr<WindowPresenter> create(const WindowOptions& options, WindowFailure& failure);
    ~WindowPresenter() override;

    // The SDK overlays the window shows and the player answers there.
    void attach(ScreenOverlays* overlays);

    // A replay plays: the window shows it and takes no input but closing.
    void setWatching(bool watching) { watching_ = watching; }
    // Frames of a replay played unseen on the way to where the watching starts:
    // the window shows a plain screen and says so in its title.
    void setHidden(bool hidden);

    void input(Engine& engine) override;
    void draw(Engine& engine) override;
    void waitForEvents(double seconds) override;
    bool closeRequested() const override { return closed_; }
    // The frame rate the window held, for the log.
    std::string frameSummary() const { return record_.summary(); }

private:
    explicit WindowPresenter(const WindowOptions& options);
    bool open(WindowFailure& failure);
    void pointerScale(float& sx, float& sy) const;
    // Drawable pixels per window unit of the mouse, and per whole of a finger's 0..1.
    struct PointerSpace {
        Vec2 mouse{1.0F};
        Vec2 finger{1.0F};
    };
    void event(Engine& engine, const SDL_Event& e, const PointerSpace& space, const ShownFrame& shown);
    void pointerEvent(const SDL_Event& e, const PointerSpace& space, const ShownFrame& shown);
    void gamepadEvent(const SDL_Event& e);
    void readGamepad(Engine& engine);
    void listenToPad(Engine& engine, Control control);
    void key(Engine& engine, int scancode, bool down, bool repeat);
    // Notes an input of a recorded run (the engine has a recorder).
    static void note(Engine& engine, InputWords words);
    void lifeCycle(Engine& engine, unsigned eventType, int windowEvent);
    InterfaceList fpsReadout() const;

    WindowOptions options_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // the window's GL context
    _SDL_GameController* pad_ = nullptr;
    bool padStart_ = false;
    bool padEnter_ = false;
    std::vector<bool> padHeld_;  // by ControlBindings::padNames, while a binding waits for the pad
    bool closed_ = false;
    bool watching_ = false;
    bool hidden_ = false;
    InputWords lastPad_;  // as last noted, so that an unchanged pad is noted once
    std::string lastWheel_ = "0";
    // Why the app is away: the system sent it off, the window is minimised, or
    // another window has the focus. It is back when none holds.
    bool sentAway_ = false;
    bool minimised_ = false;
    bool unfocused_ = false;
    std::string gpu_;  // the GL renderer's name, for the readout
    ScreenOverlays* overlays_ = nullptr;
    std::unique_ptr<FrameRenderer> frameRenderer_;
    std::unique_ptr<ScreenInput> screenInput_;
    std::chrono::steady_clock::time_point lastDraw_{};
    FrameRecord record_;
    double frameSeconds_ = 0.0;  // smoothed time between frames
    double drawSeconds_ = 0.0;   // smoothed time to draw one
    bool showFps_ = false;
};

}  // namespace wh
