#pragma once
// The settings panel's line that says what the 3D view is drawn at now, such
// as "3D 75%  960x540": inside a quality level the view's resolution follows
// the frame time, and the player may want to see it (or fix it).

#include <string>

#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/ui.h"

namespace wh {

struct ViewResolution;

class ViewResolutionLabel : public Component {
public:
    static constexpr const char* kTypeName = "ViewResolutionLabel";

    Handle<Label> label;

    template <class V>
    void fields(V& v) {
        v("label", label);
    }

    void activated() override { update(); }
    void update() override;

    // "3D 75%  960x540"; only the share while nothing was drawn.
    static std::string textOf(const ViewResolution& view);
};

}  // namespace wh
