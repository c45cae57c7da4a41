#pragma once
// The plain looks the engine gives widgets that bring none of their own: an
// on-screen driving control, a slider's track and knob, a sketch's strokes.

#include "engine/render/InterfaceList.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

namespace wh {

// The side of a slider's square knob.
float sliderKnob(const ScreenRect& r, float unit);

void controlLook(const OnScreenButton& control, const ScreenRect& r, float alpha, float uiScale, InterfaceList& out);
void sliderLook(const Slider& slider, const ScreenRect& r, float alpha, float unit, InterfaceList& out);
void sketchLook(const Sketch& sketch, const ScreenRect& r, float alpha, float unit, InterfaceList& out);

}  // namespace wh
