#pragma once
// Highlights the button of the control type in use (the player's last choice,
// stored under "Ok", or the touch-screen buttons before any), wherever the
// choice is offered: the main menu, the showroom settings, the pause panel.

#include "platform/fields.h"
#include "platform/math.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace wh {

class ControlChoiceMarks : public Component {
public:
    static constexpr const char* kTypeName = "ControlChoiceMarks";

    Handle<Image> ButtonsFace;
    Handle<Image> WheelFace;
    Color ChosenColor{0.95F, 0.62F, 0.15F, 1.0F};
    Color PlainColor{0.24F, 0.28F, 0.36F, 1.0F};

    template <class V>
    void fields(V& v) {
        v("ButtonsFace", ButtonsFace);
        v("WheelFace", WheelFace);
        v("ChosenColor", ChosenColor);
        v("PlainColor", PlainColor);
    }

    // Every frame: a click changes the stored choice after the faces were set.
    void update() override;
};

}  // namespace wh
