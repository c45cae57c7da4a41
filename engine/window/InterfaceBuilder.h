#pragma once
// The user-interface half of a frame, element by element as the tree walk
// places them: each element's look and the places a press lands on, in
// hierarchy order (later siblings on top).
//
// - a Button without an Image, and an on-screen control without one, get a
//   plain look of their own; an Image drawn and visible blocks the pointer;
// - a held button or control shows its image's held picture, a little larger
//   (the same size with reduced motion), or without one its image shaded;
// - with the steering-wheel control type, the "left" and "right" on-screen
//   controls give way to one steering wheel where they stood.

#include "engine/window/ShownFrame.h"
#include "platform/vehicle.h"

namespace wh {

class SceneObject;

// Where an element draws: its rectangle, pixels per reference pixel, and how faded it is.
struct ElementPlace {
    ScreenRect rect;
    float unit = 1.0F;
    float alpha = 1.0F;
};

class InterfaceBuilder {
public:
    // textScale: the player's text size; wheelTurn: the steering wheel's turn shown;
    // reducedMotion: held controls keep their size.
    void begin(ControlType controlType, float textScale, float wheelTurn, bool reducedMotion);
    // False when the element gives way to the steering wheel, and nothing under it is shown.
    // A disabled button fades place.alpha for what lies under it.
    bool add(SceneObject& object, ElementPlace& place, ShownFrame& out);
    // The wheel, where the controls it stands for were, kept inside area.
    void finish(const ScreenRect& area, ShownFrame& out) const;

private:
    void wheelSpot(const ScreenRect& rect, ShownFrame& out);
    void look(SceneObject& object, const ElementPlace& place, bool disabled, ShownFrame& out);
    void targets(SceneObject& object, const ElementPlace& place, ShownFrame& out);
    void label(const Label& label, const ElementPlace& place, ShownFrame& out) const;

    bool wheelMode_ = false;
    float wheelTurn_ = 0.0F;
    float textScale_ = 1.0F;
    bool reducedMotion_ = false;
    bool wheelFound_ = false;
    ScreenRect wheelArea_;
    std::size_t wheelCommand_ = 0;
    std::size_t wheelTarget_ = 0;
};

}  // namespace wh
