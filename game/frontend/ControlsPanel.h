#pragma once
// The controls panel of the settings: its rows (ControlBindingRow) rebind
// the keys and the gamepad; this resets them all. Closing it stops a row
// from waiting for a key, so that no later key is taken for a binding.

#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

class ControlsPanel : public Component {
public:
    static constexpr const char* kTypeName = "ControlsPanel";

    template <class V>
    void fields(V&) {}
    static void operations(OperationList<ControlsPanel>& op);

    void deactivated() override;
    void ResetControls();
};

}  // namespace wh
