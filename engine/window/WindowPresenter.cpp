/*
 * Runs the game's SDL window: opens it with an OpenGL ES context, feeds its events to the engine
 * and shows the rendered frames. A call to input() empties the event queue, then reads the gamepad
 * and applies the pointers; draw() renders and swaps. Pointers are matched against the frame last
 * shown, which the frame renderer keeps, so input depends on the drawing before it. Input changes
 * are also noted to the engine's recorder when there is one. While a replay is watched, closing
 * the window is the one event that counts.
 */
#include "engine/window/WindowPresenter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/InputRecorder.h"
#include "engine/core/ScreenOverlays.h"
#include "engine/render/gpu/Device.h"
#include "engine/render/gpu/EglContext.h"
#include "engine/render/gpu/PassState.h"
#include "engine/runtime/Engine.h"
#include "engine/vehicle/VehicleControls.h"
#include "engine/window/KeyboardInput.h"
#include "engine/window/PadInput.h"
#include "engine/window/UiLayout.h"
#include "platform/log.h"

namespace wh {

namespace {

// The share of a new sample in the running average: an average of 16 ms and a frame of 26 ms give
// 17 ms.
constexpr double kSmoothing = 0.1;
constexpr float kPressed = 0.5F;  // a trigger or stick this far counts as a button held

}  // namespace

bool WindowPresenter::displayAvailable() {
    // SDL_VIDEODRIVER names a driver on purpose (such as "offscreen" for checks).
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(name);
        // A variable that is set but empty counts as not set.
        if (v != nullptr && *v != '\0') return true;
    }
    return false;
}

// When open() fails halfway, the unique_ptr destroys the presenter, and the destructor releases
// what had been made so far.
std::unique_ptr<WindowPresenter> WindowPresenter::create(const WindowOptions& options, WindowFailure& failure) {
    std::unique_ptr<WindowPresenter> p(new WindowPresenter(options));
    if (!p->open(failure)) return nullptr;
    return p;
}

WindowPresenter::WindowPresenter(const WindowOptions& options) : options_(options), showFps_(options.showFps) {}

bool WindowPresenter::open(WindowFailure& failure) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers come as touches only
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        failure.reason = std::string("SDL could not start its video: ") + SDL_GetError();
        return false;
    }
    // SDL applies these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the 3D view has a depth buffer of its own
    // Only a failed window or context sets noGles; a failed SDL start or frame renderer leaves it
    // false and gives just a reason.
    auto noGles = [&](const std::string& what) {
        failure.noGles = true;
        failure.reason =
            "the window needs OpenGL ES 3.0 (" + what + ": " + SDL_GetError() + "); install " + EglContext::kPackages;
        return false;
    };
    window_ = SDL_CreateWindow("Wheelhouse", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                               options_.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) return noGles("no window with OpenGL ES");
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) return noGles("no OpenGL ES 3.0 context");
    SDL_GL_MakeCurrent(window_, context_);
    SDL_GL_SetSwapInterval(1);
    std::string error;
    // Needs the context made current above. There are no overlays yet; attach() builds the
    // renderer again with them.
    frameRenderer_ = FrameRenderer::create(options_.contentDir, nullptr, error);
    if (!frameRenderer_) {
        failure.reason = "the window cannot draw: " + error;
        return false;
    }
    screenInput_ = std::make_unique<ScreenInput>(nullptr);
    gpu_ = gpuRendererName();
    if (gpu_.empty()) gpu_ = "?";
    const std::string version = gpuVersionName();
    logInfo("window: " + (version.empty() ? std::string("OpenGL ES") : version) + ", renderer " + gpu_ + ", font " +
            frameRenderer_->renderer().glyphs().fontFile().string());
    return true;
}

WindowPresenter::~WindowPresenter() {
    // The renderer goes first, while its GL context still exists; the context then goes before its
    // window.
    frameRenderer_.reset();
    if (pad_ != nullptr) SDL_GameControllerClose(pad_);
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

// Keeps the plain pointer, so the overlays must live as long as the presenter uses them.
void WindowPresenter::attach(ScreenOverlays* overlays) {
    overlays_ = overlays;
    std::string error;
    // The new renderer is built before the old one is let go, so a failure leaves the window with
    // one that can draw.
    if (auto r = FrameRenderer::create(options_.contentDir, overlays, error)) {
        frameRenderer_ = std::move(r);
    } else {
        logError("window: " + error);
    }
    screenInput_ = std::make_unique<ScreenInput>(overlays);
}

// On a high-density display the drawable is larger than the window: 2560 pixels over 1280 units
// give a scale of 2. The floor of 1 keeps a window of size zero from dividing by zero.
void WindowPresenter::pointerScale(float& sx, float& sy) const {
    int ww = 1;
    int wh = 1;
    int ow = 1;
    int oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &ow, &oh);
    sx = static_cast<float>(ow) / static_cast<float>(std::max(1, ww));
    sy = static_cast<float>(oh) / static_cast<float>(std::max(1, wh));
}

void WindowPresenter::key(Engine& engine, int scancode, bool down, bool repeat) {
    const auto code = static_cast<SDL_Scancode>(scancode);
    // Repeats are left out so that holding F3 switches the readout once. The key still goes on to
    // KeyboardInput.
    if (code == SDL_SCANCODE_F3 && down && !repeat) showFps_ = !showFps_;
    // A full-screen ad or the consent dialog has the player's attention.
    const bool elsewhere = overlays_ != nullptr && (overlays_->currentOverlay() || overlays_->consentPending());
    // A scancode stands for a key's place on the keyboard, so the name does not change with the
    // player's layout.
    KeyboardInput::key(engine, SDL_GetScancodeName(code), down, repeat, elsewhere);
}

void WindowPresenter::note(Engine& engine, InputWords words) {
    if (InputRecorder* recorder = engine.recorder()) recorder->note(std::move(words));
}

// Keeps the reasons for being away apart, because they overlap: a window that was minimised and
// lost the focus is still away after it is restored, until the focus returns.
void WindowPresenter::lifeCycle(Engine& engine, unsigned eventType, int windowEvent) {
    switch (eventType) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            sentAway_ = true;
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            sentAway_ = false;
            break;
        case SDL_WINDOWEVENT:
            if (windowEvent == SDL_WINDOWEVENT_MINIMIZED) minimised_ = true;
            if (windowEvent == SDL_WINDOWEVENT_RESTORED || windowEvent == SDL_WINDOWEVENT_MAXIMIZED) minimised_ = false;
            if (windowEvent == SDL_WINDOWEVENT_FOCUS_LOST) unfocused_ = true;
            if (windowEvent == SDL_WINDOWEVENT_FOCUS_GAINED) unfocused_ = false;
            break;
        default:
            // Other event types leave the engine's background state alone.
            return;
    }
    const bool away = sentAway_ || minimised_ || unfocused_;
    // Runs on each life cycle event while away, not just on the first, so the release may be noted
    // more than once.
    if (away) {
        // The fingers and keys that were down are not coming back up here.
        screenInput_->cancelAll();
        note(engine, {"release-keys"});
        engine.controls().input().releaseAllKeys();
    }
    // The comparison has to come before setBackground(), which changes what inBackground()
    // answers; thus only a real change is noted.
    if (away != engine.inBackground()) note(engine, {away ? "background" : "foreground"});
    engine.setBackground(away);
}

void WindowPresenter::waitForEvents(double seconds) {
    // Peeks: the next input() takes the event from the queue.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000.0));
}

// Builds a fresh state on each call. Without an attached pad, or while a binding listens to it,
// that state stays neutral and is still handed on, so controls held earlier are let go.
void WindowPresenter::readGamepad(Engine& engine) {
    GamepadState s;
    ControlBindings& bindings = engine.controls().bindings();
    const auto waiting = bindings.listening();
    const bool attached = pad_ != nullptr && SDL_GameControllerGetAttached(pad_) == SDL_TRUE;
    // While a binding waits for the pad, the pad plays nothing.
    if (attached && waiting && waiting->slot == BindingSlot::Pad) {
        listenToPad(engine, waiting->control);
    } else if (attached) {
        // A control with no known pad input reads as 0, the same as one not touched.
        auto value = [&](Control c) {
            const auto input = PadInput::named(bindings.padInput(c));
            return input ? input->value(pad_) : 0.0F;
        };
        s.connected = true;
        // Opposite directions cancel out: right at 0.8 and left at 0.1 steer by 0.7.
        s.steer = value(Control::Right) - value(Control::Left);
        s.pitch = value(Control::PitchUp) - value(Control::PitchDown);
        s.gas = value(Control::Gas);
        s.brake = value(Control::Brake);
        s.handbrake = value(Control::Handbrake) > kPressed;
        s.horn = value(Control::Horn) > kPressed;
        s.enter = value(Control::Enter) > kPressed;
        s.water = value(Control::Water) > kPressed;
        s.run = value(Control::Run) > kPressed;
        const bool start = value(Control::Pause) > kPressed;
        // Pause and enter act on the press alone: the state of the previous read is kept, so
        // holding the button does not trigger them again.
        if (start && !padStart_) ScreenInput::pressPause(engine.scenes(), engine.recorder());
        if (s.enter && !padEnter_) ScreenInput::pressEnter(engine.scenes(), engine.recorder());
        padStart_ = start;
        padEnter_ = s.enter;
    }
    auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
    // The words carry no names, so their order is what tells the values apart.
    InputWords words{"pad",
                     flag(s.connected),
                     floatWord(s.steer),
                     floatWord(s.pitch),
                     floatWord(s.gas),
                     floatWord(s.brake),
                     flag(s.handbrake),
                     flag(s.horn),
                     flag(s.enter),
                     flag(s.water),
                     flag(s.run)};
    if (words != lastPad_) {
        note(engine, words);
        lastPad_ = std::move(words);
    }
    // Set on every call, even when the words were unchanged and nothing was noted.
    engine.controls().input().setGamepad(s);
}

// The first gamepad input pressed since the last frame becomes control's.
void WindowPresenter::listenToPad(Engine& engine, Control control) {
    const auto names = ControlBindings::padNames();
    // Keeps the states already known and starts added names as not held.
    padHeld_.resize(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto input = PadInput::named(names[i]);
        const bool held = input && input->value(pad_) > kPressed;
        // Only the step from released to held counts. If two inputs are pressed in the same frame,
        // the one earlier in padNames() is bound, as the loop returns after the first.
        const bool pressed = held && !padHeld_[i];
        padHeld_[i] = held;
        if (!pressed) continue;
        engine.controls().bindings().bind(control, BindingSlot::Pad, names[i]);
        note(engine, {"bind", enumNames(control)[static_cast<std::size_t>(control)], "pad", names[i]});
        return;
    }
}

void WindowPresenter::input(Engine& engine) {
    // The player aims at what is on the screen, so events are matched with the frame last drawn,
    // not the one about to be.
    const ShownFrame& shown = frameRenderer_->lastShown();
    PointerSpace space;
    pointerScale(space.mouse.x, space.mouse.y);
    int ow = 1;
    int oh = 1;
    SDL_GL_GetDrawableSize(window_, &ow, &oh);
    space.finger = Vec2(static_cast<float>(ow), static_cast<float>(oh));
    // Set before the events are polled, so that pointer input from this call already has the
    // recorder.
    screenInput_->setRecorder(engine.recorder());
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        // The queue is still emptied while watching, so old input does not pile up and play later.
        if (watching_ && e.type != SDL_QUIT) continue;
        event(engine, e, space, shown);
    }
    if (watching_) return;
    readGamepad(engine);
    screenInput_->apply(shown);
    // Compared as text, in the form that is noted, so a turn too small to change the word adds
    // nothing to the recording.
    if (std::string turn = floatWord(screenInput_->wheelTurn()); turn != lastWheel_) {
        note(engine, {"wheel", turn});
        lastWheel_ = std::move(turn);
    }
    engine.controls().input().setSteeringWheel(screenInput_->wheelTurn());
    // Comes last, after the keys, the gamepad and the wheel have been set for this frame.
    engine.controls().input().mirrorToButtons(engine.scenes());
}

void WindowPresenter::event(Engine& engine, const SDL_Event& e, const PointerSpace& space, const ShownFrame& shown) {
    switch (e.type) {
        case SDL_QUIT:
            closed_ = true;
            break;
        case SDL_WINDOWEVENT:
            lifeCycle(engine, e.type, e.window.event);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            lifeCycle(engine, e.type, 0);
            // The window event is read only for SDL_WINDOWEVENT, so 0 is just a filler here.
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            pointerEvent(e, space, shown);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key(engine, e.key.keysym.scancode, e.type == SDL_KEYDOWN, e.key.repeat != 0);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            gamepadEvent(e);
            break;
        default:
            break;
    }
}

void WindowPresenter::pointerEvent(const SDL_Event& e, const PointerSpace& space, const ShownFrame& shown) {
    const Vec2 s = space.mouse;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Mouse events that SDL makes out of touches are skipped, or one finger would count as
            // two pointers.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            const Vec2 at{static_cast<float>(e.button.x) * s.x, static_cast<float>(e.button.y) * s.y};
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                screenInput_->pointerDown(ScreenInput::kMouse, at, shown);
            } else {
                screenInput_->pointerUp(ScreenInput::kMouse, at, shown);
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            screenInput_->pointerMove(ScreenInput::kMouse,
                                      {static_cast<float>(e.motion.x) * s.x, static_cast<float>(e.motion.y) * s.y},
                                      shown);
            break;
        // event() passes on only mouse and finger events, so what is left here is a finger.
        default: {
            // The mask keeps 31 bits, so the id is not negative and fits a long of 32 bits.
            const long id = static_cast<long>(e.tfinger.fingerId & 0x7FFFFFFF);
            // Fingers come as fractions of the window: 0.5 across a drawable 2560 wide is pixel
            // 1280.
            const Vec2 at{e.tfinger.x * space.finger.x, e.tfinger.y * space.finger.y};
            if (e.type == SDL_FINGERDOWN) screenInput_->pointerDown(id, at, shown);
            if (e.type == SDL_FINGERMOTION) screenInput_->pointerMove(id, at, shown);
            if (e.type == SDL_FINGERUP) screenInput_->pointerUp(id, at, shown);
            break;
        }
    }
}

void WindowPresenter::gamepadEvent(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        // The first pad stays in use; others plugged in later are not opened while it is held.
        if (pad_ == nullptr) pad_ = SDL_GameControllerOpen(e.cdevice.which);
    } else if (pad_ != nullptr && SDL_GameControllerGetAttached(pad_) == SDL_FALSE) {
        SDL_GameControllerClose(pad_);
        pad_ = nullptr;
    }
}

// Gives nothing until two draws have measured a gap, which also keeps 1.0 / frameSeconds_ from
// dividing by zero.
InterfaceList WindowPresenter::fpsReadout() const {
    if (!showFps_ || frameSeconds_ <= 0.0) return {};
    char text[160];
    const Renderer& renderer = frameRenderer_->renderer();
    const ViewResolution view = renderer.viewResolution();
    // snprintf cuts the text to the buffer, so long values shorten the readout and do not overrun
    // it.
    std::snprintf(text, sizeof text, "%.0f fps  %.1f ms a frame  %.1f ms drawing (%s %.1f)  %d calls  3D %d%%%s",
                  1.0 / frameSeconds_, frameSeconds_ * 1000.0, drawSeconds_ * 1000.0,
                  renderer.timing() == FrameTimer::Method::Queries ? "gpu" : "fence", renderer.frameCostMs(),
                  renderer.stats().drawCalls, view.percent, renderer.viewSmoothed() ? " smoothed" : "");
    // Where it covers no control and no banner of the last frame.
    const ShownFrame& shown = frameRenderer_->lastShown();
    std::vector<ScreenRect> taken = shown.banners;
    for (const HitTarget& t : shown.targets) {
        // Blockers are not counted as taken, so the readout may lie over them.
        if (t.kind != HitTarget::Kind::Blocker) taken.push_back(t.rect);
    }
    const float s = shown.uiScale;
    UiCommand back;
    back.kind = UiCommand::Kind::Fill;
    back.rect = UiLayout::freeSpot(640.0F * s, 26.0F * s, shown.safeArea, taken);
    back.color = Color{0.0F, 0.0F, 0.0F, 0.55F};
    UiCommand label;
    label.kind = UiCommand::Kind::Text;
    label.rect = back.rect;
    label.text = text;
    label.fontPixels = 15.0F * s;
    label.color = Color{0.6F, 1.0F, 0.6F, 1.0F};
    // The backing comes before its label, so that the text lies on top.
    return {back, label};
}

void WindowPresenter::setHidden(bool hidden) {
    // Also spares the title and the plain screen from being set again on repeated calls.
    if (hidden == hidden_) return;
    hidden_ = hidden;
    SDL_SetWindowTitle(window_, hidden ? "Wheelhouse: replay (getting to where it starts)" : "Wheelhouse: replay");
    if (!hidden) return;
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    PassState pass;
    pass.width = w;
    pass.height = h;
    // One plain frame is enough: draw() returns at once while hidden, so nothing replaces it.
    beginPass(pass, {Color{0.07F, 0.08F, 0.11F, 1.0F}, false});
    SDL_GL_SwapWindow(window_);
}

void WindowPresenter::draw(Engine& engine) {
    if (hidden_) return;
    const auto start = std::chrono::steady_clock::now();
    // A zero time point means nothing was drawn yet, so there is no gap to measure.
    if (lastDraw_.time_since_epoch().count() != 0) {
        const double gap = std::chrono::duration<double>(start - lastDraw_).count();
        // The first gap is taken whole; averaging it with 0 would make the rate start far too
        // high.
        frameSeconds_ = frameSeconds_ <= 0.0 ? gap : frameSeconds_ + (gap - frameSeconds_) * kSmoothing;
        record_.frame(gap, engine.scenes().activeSceneName());
    }
    lastDraw_ = start;
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // lastDraw_ is already set at this point, so time spent without a drawable does not become one
    // long gap afterwards.
    if (w <= 0 || h <= 0) return;  // minimised
    ScreenState state;
    state.wheelTurn = screenInput_->wheelTurn();
    state.shape = options_.shape;
    Renderer& renderer = frameRenderer_->renderer();
    // The second argument is true unless the preference is exactly 1; an unset preference reads as
    // 0.
    renderer.holdFrameRate(engine.os().frameRate(), engine.prefs().getInt(kFixedViewResolutionKey, 0) != 1);
    frameRenderer_->render(engine, state, 0, w, h, fpsReadout());
    engine.graphicsSettings().noteView(renderer.viewResolution());
    // Measured before the swap, which may wait for the display, so the figure covers the drawing
    // work alone.
    const double drawn = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    drawSeconds_ = drawSeconds_ <= 0.0 ? drawn : drawSeconds_ + (drawn - drawSeconds_) * kSmoothing;
    SDL_GL_SwapWindow(window_);
}

}  // namespace wh
