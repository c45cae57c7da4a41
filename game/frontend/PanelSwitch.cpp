#include "game/frontend/PanelSwitch.h"

#include <string>

#include "platform/log.h"

namespace wh {

void PanelSwitch::operations(OperationList<PanelSwitch>& op) {
    op("Show", &PanelSwitch::Show);
    op("Hide", &PanelSwitch::Hide);
}

void PanelSwitch::Show(SceneObject* panel) { set(panel, true, "Show"); }

void PanelSwitch::Hide(SceneObject* panel) { set(panel, false, "Hide"); }

void PanelSwitch::set(SceneObject* panel, bool active, const char* what) {
    // The loader checks the path; the object can still be gone by the time the button is pressed.
    if (panel == nullptr || panel->destroying()) {
        logError("PanelSwitch on " + object().path() + ": " + what + " names no live object; nothing changes");
        return;
    }
    panel->setActive(active);
}

}  // namespace wh
