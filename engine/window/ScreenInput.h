#pragma once
// The pointer (mouse or fingers) and the game's keys on what the last frame
// showed: buttons click on release over them, sliders follow a drag, the
// on-screen driving controls are held while a pointer rests on them, the
// steering wheel turns with a drag and springs back; the ad overlay and the
// consent dialog take their own presses. The topmost element gets a press,
// and each pointer belongs to what it pressed until it lifts: a finger that
// slides off a control lets it go and presses nothing else on the way.

#include <map>
#include <vector>

#include "engine/core/InputTape.h"
#include "engine/window/ShownFrame.h"
#include "platform/vehicle.h"

namespace wh {

class Engine;
class InputRecorder;
class ScreenOverlays;
class SceneService;

class ScreenInput {
public:
    static constexpr long kMouse = -1;  // pointer id of the mouse; fingers count from 0

    explicit ScreenInput(ScreenOverlays* overlays) : overlays_(overlays) {}

    // A recorded run: every click, slide, held control and overlay press is noted there.
    void setRecorder(InputRecorder* recorder) { recorder_ = recorder; }

    void pointerDown(long id, Vec2 at, const ShownFrame& shown);
    void pointerMove(long id, Vec2 at, const ShownFrame& shown);
    void pointerUp(long id, Vec2 at, const ShownFrame& shown);
    // Every pointer lifted without a click (the window lost the focus).
    void cancelAll();

    // Once per frame after the events: held controls and pressed looks.
    void apply(const ShownFrame& shown);
    float wheelTurn() const { return wheelTurn_; }

    // E: clicks the button of the active "enter" control. False when none is up.
    static bool pressEnter(SceneService& scenes, InputRecorder* recorder = nullptr);
    // Escape: clicks the button of the active "pause" control. False when none is up.
    static bool pressPause(SceneService& scenes, InputRecorder* recorder = nullptr);

    // The topmost target under a point, or nullptr.
    static const HitTarget* hit(const ShownFrame& shown, Vec2 at);

private:
    struct Pointer {
        Vec2 at{0.0F};
        bool captured = false;
        HitTarget target;
        float grabAngle = 0.0F;
        float grabOffset = 0.0F;  // from a slider's knob centre to where it was taken
    };

    static float knobGrab(const HitTarget& slider, Vec2 at);
    void slide(const Pointer& p) const;
    void turnWheel(Pointer& p);
    void note(InputWords words) const;

    ScreenOverlays* overlays_;
    InputRecorder* recorder_ = nullptr;
    std::map<long, Pointer> pointers_;
    float wheelTurn_ = 0.0F;
    std::vector<Handle<OnScreenButton>> held_;
    std::vector<Handle<Button>> looks_;
};

}  // namespace wh
