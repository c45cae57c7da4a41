#pragma once
// Shows and hides panels from authored buttons and events: the close buttons
// of dialogs, the garage opening and closing, the way back from a level grid.

#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

class PanelSwitch : public Component {
public:
    static constexpr const char* kTypeName = "PanelSwitch";

    static void operations(OperationList<PanelSwitch>& op);

    void Show(SceneObject* panel);
    void Hide(SceneObject* panel);

private:
    void set(SceneObject* panel, bool active, const char* what);
};

}  // namespace wh
