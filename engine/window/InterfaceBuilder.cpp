/*
 * Turns interface elements, one at a time, into draw commands in out.ui and press places in
 * out.targets. begin sets the frame's options and forgets the last wheel, add then takes the
 * elements in drawing order, and finish must come after the last add, because the wheel's
 * rectangle is settled only there. The wheel is entered as a placeholder and found again by its
 * index in both lists, so nothing may be removed from them, or inserted before it, in between.
 */
#include "engine/window/InterfaceBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/window/UiCommands.h"
#include "engine/window/WidgetLooks.h"

namespace wh {

namespace {

constexpr Color kButtonColor{0.22F, 0.46F, 0.82F, 1.0F};
constexpr Color kWheelColor{1.0F, 1.0F, 1.0F, 0.9F};
constexpr const char* kWheelPicture = "control-wheel";
constexpr const char* kWheelHeldPicture = "control-wheel-held";
constexpr float kWheelHeldTurn = 0.02F;  // a turn this far shows the wheel held
constexpr float kHeldGrowth = 1.08F;
constexpr float kPressedShade = 0.72F;
constexpr float kDisabledAlpha = 0.45F;
// An image counts as blocking only above this alpha, after all fading: a colour alpha of 0.05 on
// an element faded to 0.1 gives 0.005 and lets presses through.
constexpr float kBlockingAlpha = 0.01F;
constexpr float kWheelSide = 230.0F;  // reference pixels at most

// Scales about the centre: 100 wide at x = 50, grown by 1.08, becomes 108 wide at x = 46.
ScreenRect grown(const ScreenRect& r, float k) {
    const Vec2 c = r.centre();
    return ScreenRect{c.x - r.w * k * 0.5F, c.y - r.h * k * 0.5F, r.w * k, r.h * k};
}

// The smallest rectangle that covers both: spans 10..60 and 200..250 give x = 10 and a width of
// 240, gap included.
ScreenRect unite(const ScreenRect& a, const ScreenRect& b) {
    const float x0 = std::min(a.x, b.x);
    const float y0 = std::min(a.y, b.y);
    return ScreenRect{x0, y0, std::max(a.right(), b.right()) - x0, std::max(a.bottom(), b.bottom()) - y0};
}

}  // namespace

// Clearing wheelFound_ is enough to drop the last wheel: its area and indexes are read only while
// the flag is set.
void InterfaceBuilder::begin(ControlType controlType, float textScale, float wheelTurn, bool reducedMotion) {
    wheelMode_ = controlType == ControlType::SteeringWheel;
    textScale_ = textScale;
    wheelTurn_ = wheelTurn;
    reducedMotion_ = reducedMotion;
    wheelFound_ = false;
}

bool InterfaceBuilder::add(SceneObject& object, ElementPlace& place, ShownFrame& out) {
    const auto* control = object.find<OnScreenButton>();
    if (control != nullptr && wheelMode_ && (control->control == Control::Left || control->control == Control::Right)) {
        wheelSpot(place.rect, out);
        return false;
    }
    const auto* button = object.find<Button>();
    const bool disabled = button != nullptr && !button->interactable;
    // Must come before the looks, which all read place.alpha: an element at 0.8 draws at 0.36 once
    // disabled. The target is still added below, so a disabled button keeps its place in the press
    // order.
    if (disabled) place.alpha *= kDisabledAlpha;
    look(object, place, disabled, out);
    targets(object, place, out);
    if (const auto* slider = object.find<Slider>()) sliderLook(*slider, place.rect, place.alpha, place.unit, out.ui);
    if (const auto* sketch = object.find<Sketch>()) sketchLook(*sketch, place.rect, place.alpha, place.unit, out.ui);
    if (const auto* l = object.find<Label>(); l != nullptr && !l->text.empty()) label(*l, place, out);
    return true;
}

// The wheel steers instead of the left and right controls: one wheel over
// all of them, drawn and hit where the first of them stands in the order.
void InterfaceBuilder::wheelSpot(const ScreenRect& rect, ShownFrame& out) {
    // Later controls only widen the area; the command and target of the first one serve for them
    // all.
    if (wheelFound_) {
        wheelArea_ = unite(wheelArea_, rect);
        return;
    }
    wheelFound_ = true;
    wheelArea_ = rect;
    // Indexes, not pointers: both vectors go on growing after this, and a push_back may move their
    // elements.
    wheelCommand_ = out.ui.size();
    wheelTarget_ = out.targets.size();
    UiCommand w;
    w.kind = UiCommand::Kind::Wheel;
    w.color = kWheelColor;
    w.turn = wheelTurn_;
    w.picture = std::fabs(wheelTurn_) > kWheelHeldTurn ? kWheelHeldPicture : kWheelPicture;
    out.ui.push_back(w);
    // This rectangle is provisional; finish overwrites it together with the command's.
    out.targets.push_back(HitTarget::at(HitTarget::Kind::Wheel, rect));
}

void InterfaceBuilder::look(SceneObject& object, const ElementPlace& place, bool disabled, ShownFrame& out) {
    const ScreenRect& r = place.rect;
    const auto* button = object.find<Button>();
    const auto* control = object.find<OnScreenButton>();
    const auto* image = object.find<Image>();
    const bool pressed = (button != nullptr && button->pressedLook) || (control != nullptr && control->pressed());
    if (image != nullptr && image->drawn) {
        const bool held = pressed && !image->heldPicture.empty();
        Color c = image->color;
        if (disabled) c = greyed(c);
        // Shading stands in for a missing held picture, so an image that has one keeps its full
        // colour.
        if (pressed && !held) c = shaded(c, kPressedShade);
        c.a *= place.alpha;
        // Only the drawing grows. The places to press are built from r, so the area that reacts
        // does not change size under the pointer.
        const ScreenRect drawn = held && !reducedMotion_ ? grown(r, kHeldGrowth) : r;
        out.ui.push_back(fillCommand(drawn, c, image->fillAmount(), image->fillMethod));
        out.ui.back().picture = held ? image->heldPicture : image->picture;
        // Buttons, controls and sliders are left out because targets() gives them a target of
        // their own kind.
        if (c.a > kBlockingAlpha && button == nullptr && control == nullptr && object.find<Slider>() == nullptr) {
            out.targets.push_back(HitTarget::at(HitTarget::Kind::Blocker, r));
        }
    } else if (button != nullptr && image == nullptr) {
        // A button without an image of its own gets the default look; one whose
        // image is switched off is not drawn.
        Color c = disabled ? greyed(kButtonColor) : kButtonColor;
        if (pressed) c = shaded(c, kPressedShade);
        out.ui.push_back(fillCommand(r, withAlpha(c, place.alpha)));
        out.ui.push_back(frameCommand(r, withAlpha(kOutline, place.alpha), 2.0F * place.unit));
    } else if (control != nullptr) {
        controlLook(*control, r, place.alpha, out.uiScale, out.ui);
    }
}

void InterfaceBuilder::targets(SceneObject& object, const ElementPlace& place, ShownFrame& out) {
    const ScreenRect& r = place.rect;
    auto* button = object.find<Button>();
    auto* control = object.find<OnScreenButton>();
    if (button != nullptr) {
        // An element that is both button and control gets one target with both handles, so a
        // single press can hold the control and still click on release.
        HitTarget t = HitTarget::at(HitTarget::Kind::Button, r);
        t.button = button->handle<Button>();
        if (control != nullptr) t.control = control->handle<OnScreenButton>();
        out.targets.push_back(t);
    } else if (control != nullptr) {
        HitTarget t = HitTarget::at(HitTarget::Kind::Control, r);
        t.control = control->handle<OnScreenButton>();
        out.targets.push_back(t);
    }
    if (auto* slider = object.find<Slider>()) {
        // The knob stands half past the track at either end, and takes presses there too.
        const float knob = sliderKnob(r, place.unit);
        // A 200 by 10 track at (100, 50) with a knob of 30 takes presses in 230 by 30 at (85, 40);
        // the bare track is kept in t.track for the value.
        HitTarget t = HitTarget::at(HitTarget::Kind::Slider,
                                    ScreenRect{r.x - knob * 0.5F, r.y + (r.h - knob) * 0.5F, r.w + knob, knob});
        t.track = r;
        t.slider = slider->handle<Slider>();
        out.targets.push_back(t);
    }
}

void InterfaceBuilder::label(const Label& label, const ElementPlace& place, ShownFrame& out) const {
    const float authored = static_cast<float>(label.fontSize) * place.unit;
    out.ui.push_back(textCommand(place.rect, label.text, authored * textScale_, withAlpha(label.color, place.alpha)));
    // Only enlarged text carries its authored size along: 20 at unit 1.5 and text scale 1.3 asks
    // for 39 pixels with leastPixels at 30.
    if (textScale_ > 1.0F) out.ui.back().leastPixels = authored;
}

void InterfaceBuilder::finish(const ScreenRect& area, ShownFrame& out) const {
    if (!wheelFound_) return;
    // One wheel where the left and right controls stood, kept on the screen.
    const float side = std::min(std::max(wheelArea_.w, wheelArea_.h), kWheelSide * out.uiScale);
    const Vec2 c = wheelArea_.centre();
    ScreenRect r{c.x - side * 0.5F, c.y - side * 0.5F, side, side};
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. In an area narrower than the wheel, the wheel lines up with the left edge.
    r.x = std::clamp(r.x, area.x, std::max(area.x, area.right() - side));
    r.y = std::clamp(r.y, area.y, std::max(area.y, area.bottom() - side));
    out.ui[wheelCommand_].rect = r;
    out.targets[wheelTarget_].rect = r;
    out.wheelShown = true;
    out.wheelRect = r;
}

}  // namespace wh
