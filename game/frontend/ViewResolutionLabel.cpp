/*
 * Rewrites the label from the graphics state on each update, adding the pixel size only when both
 * dimensions are positive, so 75 with 0x0 reads "3D 75%".
 */
#include "game/frontend/ViewResolutionLabel.h"

#include "platform/runtime.h"

namespace wh {

void ViewResolutionLabel::update() {
    if (Label* l = label.get()) l->text = textOf(runtime().graphics().viewResolution());
}

std::string ViewResolutionLabel::textOf(const ViewResolution& view) {
    std::string text = "3D " + std::to_string(view.percent) + "%";
    if (view.width > 0 && view.height > 0)
        text += "  " + std::to_string(view.width) + "x" + std::to_string(view.height);
    return text;
}

}  // namespace wh
