#pragma once
// A place the pointer can press, with the live widget it reaches. The
// window keeps these beside the frame it showed; the renderer never sees them.

#include "engine/render/ScreenRect.h"
#include "platform/handle.h"
#include "platform/objects.h"
#include "platform/ui.h"

namespace wh {

class OnScreenButton;

struct HitTarget {
    enum class Kind {
        Blocker,  // takes the press and does nothing (panels, banners, dialogs)
        Button,   // click on release; may also be an on-screen control
        Slider,
        Control,       // an on-screen driving control, held while pressed
        Wheel,         // the steering wheel, turned by dragging
        OverlayClose,  // closes the full-screen ad
        OverlayBody,   // a tap on the full-screen ad
        ConsentAccept,
        ConsentDecline,
    };
    Kind kind = Kind::Blocker;
    ScreenRect rect;   // where a press hits: for a slider, its track with the knob past either end
    ScreenRect track;  // a slider's track, which maps the pointer to the value
    Handle<Button> button;
    Handle<Slider> slider;
    Handle<OnScreenButton> control;

    static HitTarget at(Kind kind, const ScreenRect& rect) {
        HitTarget t;
        t.kind = kind;
        t.rect = rect;
        return t;
    }
};

}  // namespace wh
