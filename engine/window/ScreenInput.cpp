/*
 * Turns pointer events into clicks, slider values, a steering turn and held controls. A press
 * stores a copy of the topmost target under it, and later moves and the lift work from that copy.
 * Sliders, clicks and overlay presses act during the event; held controls and pressed looks wait
 * for apply(), which compares the stored pointers with the current frame and with its lists from
 * the previous call. Where input is noted, the note goes just before the action.
 */
#include "engine/window/ScreenInput.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "engine/core/InputRecorder.h"
#include "engine/core/ScreenOverlays.h"
#include "platform/scenes.h"

namespace wh {

namespace {

constexpr float kQuarterTurn = 0.5F * std::numbers::pi_v<float>;

bool live(const Component& c) { return c.activeAndAlive(); }

// Clicks the first live button found by pick, in hierarchy order.
template <class Pick>
bool clickFirst(SceneService& scenes, InputRecorder* recorder, Pick pick) {
    Button* found = nullptr;
    scenes.forEachActive([&](SceneObject& o) {
        auto* b = o.find<Button>();
        if (b != nullptr && live(*b) && b->interactable && pick(o)) found = b;
        return found == nullptr;
    });
    if (found == nullptr) return false;
    // The address is taken before click() runs, so it does not depend on what the click does to
    // the scene.
    if (recorder != nullptr) recorder->note({"click", objectAddress(found->object())});
    found->click();
    return true;
}

// Two targets that share neither a button nor a control never match, even when their rectangles
// are equal.
bool sameObject(const HitTarget& a, const HitTarget& b) {
    if (a.button && b.button) return a.button.get() == b.button.get();
    if (a.control && b.control) return a.control.get() == b.control.get();
    return false;
}

}  // namespace

// Walks backwards because the last target drawn is on top. The result points into shown.targets,
// so whoever needs it longer than the frame must copy it.
const HitTarget* ScreenInput::hit(const ShownFrame& shown, Vec2 at) {
    for (auto it = shown.targets.rbegin(); it != shown.targets.rend(); ++it) {
        if (it->rect.contains(at)) return &*it;
    }
    return nullptr;
}

void ScreenInput::pointerDown(long id, Vec2 at, const ShownFrame& shown) {
    Pointer p;
    p.at = at;
    if (const HitTarget* t = hit(shown, at)) {
        switch (t->kind) {
            case HitTarget::Kind::Slider:
                p.captured = true;
                p.target = *t;
                p.grabOffset = knobGrab(*t, at);
                break;
            case HitTarget::Kind::Button:
            case HitTarget::Kind::OverlayClose:
            case HitTarget::Kind::ConsentAccept:
            case HitTarget::Kind::ConsentDecline:
                p.captured = true;
                p.target = *t;
                break;
            case HitTarget::Kind::Wheel: {
                p.captured = true;
                p.target = *t;
                const Vec2 d = at - t->rect.centre();
                // With x first and y negated the angle is 0 at an offset of (0, -10) and a quarter
                // turn at (10, 0).
                p.grabAngle = std::atan2(d.x, -d.y);
                break;
            }
            case HitTarget::Kind::OverlayBody:
                if (overlays_ != nullptr) {
                    note({"overlay-click"});
                    overlays_->clickOverlay();
                }
                break;
            case HitTarget::Kind::Control:
                // The finger belongs to this control until it lifts.
                p.captured = true;
                p.target = *t;
                break;
            case HitTarget::Kind::Blocker:
                break;
        }
    }
    // Stored even when nothing was captured; such a pointer then moves and lifts without effect.
    pointers_[id] = p;
    // A press on the track sets the value at once, without waiting for a move.
    if (p.captured && p.target.kind == HitTarget::Kind::Slider) slide(p);
}

void ScreenInput::pointerMove(long id, Vec2 at, const ShownFrame&) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    p.at = at;
    if (!p.captured) return;
    if (p.target.kind == HitTarget::Kind::Slider) slide(p);
    if (p.target.kind == HitTarget::Kind::Wheel) turnWheel(p);
}

void ScreenInput::pointerUp(long id, Vec2 at, const ShownFrame& shown) {
    // Takes in the final position first, so a slider ends where the pointer lifted.
    pointerMove(id, at, shown);
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    // Copied and erased before acting, so p stays valid whatever the click does to pointers_.
    const Pointer p = it->second;
    pointers_.erase(it);
    if (!p.captured) return;
    // Tested against the rectangle as it was when pressed, even if the target has moved since.
    const bool over = p.target.rect.contains(at);
    switch (p.target.kind) {
        case HitTarget::Kind::Button:
            if (Button* b = p.target.button.get(); b != nullptr && over) {
                b->pressedLook = false;
                note({"click", objectAddress(b->object())});
                b->click();
            }
            break;
        case HitTarget::Kind::OverlayClose:
            if (over && overlays_ != nullptr) {
                note({"overlay-close"});
                overlays_->closeOverlay();
            }
            break;
        case HitTarget::Kind::ConsentAccept:
        case HitTarget::Kind::ConsentDecline:
            if (over && overlays_ != nullptr) {
                const bool accept = p.target.kind == HitTarget::Kind::ConsentAccept;
                note({"consent-answer", accept ? "accept" : "refuse"});
                overlays_->answerConsent(accept);
            }
            break;
        case HitTarget::Kind::Wheel:
            wheelTurn_ = 0.0F;
            break;
        default:
            break;
    }
}

// Leaves held_ and looks_ alone: the next apply() finds no pointers and releases what they list.
void ScreenInput::cancelAll() {
    pointers_.clear();
    wheelTurn_ = 0.0F;
}

// For a track at x 100, 200 wide, with the value halfway, the knob is at 200. If the target is 40
// high, a press at 210 returns 10 and slide() keeps the value; a press at 250 is beyond 20,
// returns 0 and moves the value to three quarters.
float ScreenInput::knobGrab(const HitTarget& slider, Vec2 at) {
    const Slider* s = slider.slider.get();
    const float span = s != nullptr ? s->maxValue - s->minValue : 0.0F;
    if (span == 0.0F) return 0.0F;
    const float t = std::clamp((s->value() - s->minValue) / span, 0.0F, 1.0F);
    const float knobX = slider.track.x + slider.track.w * t;
    // Taken by the knob, it moves with the pointer from there; elsewhere on the track it jumps to it.
    return std::fabs(at.x - knobX) <= 0.5F * slider.rect.h ? at.x - knobX : 0.0F;
}

void ScreenInput::slide(const Pointer& p) const {
    Slider* s = p.target.slider.get();
    const ScreenRect& track = p.target.track;
    if (s == nullptr || track.w <= 0.0F) return;
    const float t = std::clamp((p.at.x - p.grabOffset - track.x) / track.w, 0.0F, 1.0F);
    const float value = s->minValue + t * (s->maxValue - s->minValue);
    note({"slide", objectAddress(s->object()), floatWord(value)});
    s->setValue(value);
}

void ScreenInput::note(InputWords words) const {
    if (recorder_ != nullptr) recorder_->note(std::move(words));
}

// Adds up small changes of angle, a quarter turn being full lock: an eighth of a turn adds 0.5.
// Near the hub grabAngle is kept, so the next usable position is measured from the last good one.
void ScreenInput::turnWheel(Pointer& p) {
    const Vec2 d = p.at - p.target.rect.centre();
    if (glm::length(d) < 0.12F * p.target.rect.w) return;  // too near the hub to tell the angle
    const float angle = std::atan2(d.x, -d.y);
    float delta = angle - p.grabAngle;
    // Crossing the half-turn seam would look like almost a full turn: from 3.0 to -3.0 gives -6.0,
    // corrected to about 0.28.
    if (delta > std::numbers::pi_v<float>) delta -= 2.0F * std::numbers::pi_v<float>;
    if (delta < -std::numbers::pi_v<float>) delta += 2.0F * std::numbers::pi_v<float>;
    p.grabAngle = angle;
    // Turning beyond the stop is dropped while grabAngle moves on, so turning back takes effect at
    // once.
    wheelTurn_ = std::clamp(wheelTurn_ + delta / kQuarterTurn, -1.0F, 1.0F);
}

void ScreenInput::apply(const ShownFrame& shown) {
    std::vector<Handle<OnScreenButton>> held;
    std::vector<Handle<Button>> looks;
    bool wheelHeld = false;
    for (const auto& [id, p] : pointers_) {
        if (p.captured && p.target.kind == HitTarget::Kind::Wheel) wheelHeld = true;
        // A pointer holds the control it pressed first, while it rests on it.
        const HitTarget* t = hit(shown, p.at);
        // Tested on the current frame, so a control that is covered or gone is let go. The capture
        // stays, and sliding back onto the control holds it again.
        if (p.captured && p.target.control && t != nullptr && sameObject(*t, p.target)) held.push_back(t->control);
        if (p.captured && p.target.kind == HitTarget::Kind::Button && p.target.rect.contains(p.at)) {
            looks.push_back(p.target.button);
        }
    }
    if (!wheelHeld) wheelTurn_ = 0.0F;
    auto contains = [](const auto& list, const auto* x) {
        return std::any_of(list.begin(), list.end(), [x](const auto& h) { return h.get() == x; });
    };
    // Releases what was held last time and is in no pointer's hold now. With two fingers on one
    // control, lifting one keeps it pressed.
    for (const auto& h : held_) {
        if (OnScreenButton* c = h.get(); c != nullptr && !contains(held, c)) {
            note({"screen", objectAddress(c->object()), "0"});
            c->setPressed(false);
        }
    }
    for (const auto& h : held) {
        OnScreenButton* c = h.get();
        if (c == nullptr) continue;
        // Noted on the change alone, though setPressed(true) is repeated every frame while held.
        if (!c->pressedOnScreen()) note({"screen", objectAddress(c->object()), "1"});
        c->setPressed(true);
    }
    for (const auto& h : looks_) {
        if (Button* b = h.get(); b != nullptr && !contains(looks, b)) b->pressedLook = false;
    }
    for (const auto& h : looks) {
        if (Button* b = h.get()) b->pressedLook = true;
    }
    held_ = std::move(held);
    looks_ = std::move(looks);
}

// The control merely marks the object; the click goes to a live, interactable Button on that same
// object, and objects without one are passed over.
bool ScreenInput::pressEnter(SceneService& scenes, InputRecorder* recorder) {
    return clickFirst(scenes, recorder, [](SceneObject& o) {
        const auto* c = o.find<OnScreenButton>();
        return c != nullptr && c->control == Control::Enter;
    });
}

bool ScreenInput::pressPause(SceneService& scenes, InputRecorder* recorder) {
    return clickFirst(scenes, recorder, [](SceneObject& o) {
        const auto* c = o.find<OnScreenButton>();
        return c != nullptr && c->control == Control::Pause;
    });
}

}  // namespace wh
