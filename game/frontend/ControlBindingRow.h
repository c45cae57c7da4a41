#pragma once
// One row of the controls panel: a control's two keys and its gamepad input,
// each a button that waits for the key (or gamepad input) to bind there.
// action is the control's name: gas, brake, left, right, handbrake, horn,
// enter, water, up, down, run or pause.

#include <optional>
#include <string>

#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

namespace wh {

class ControlBindingRow : public Component {
public:
    static constexpr const char* kTypeName = "ControlBindingRow";

    std::string action;
    Handle<Label> keyLabel;
    Handle<Label> secondKeyLabel;
    Handle<Label> padLabel;
    std::string ListeningText = "PRESS A KEY";
    std::string PadListeningText = "PRESS A BUTTON";
    std::string NoneText = "-";

    template <class V>
    void fields(V& v) {
        v("action", action);
        v("keyLabel", keyLabel);
        v("secondKeyLabel", secondKeyLabel);
        v("padLabel", padLabel);
        v("ListeningText", ListeningText);
        v("PadListeningText", PadListeningText);
        v("NoneText", NoneText);
    }
    static void operations(OperationList<ControlBindingRow>& op);

    void created() override;
    void update() override;

    void ChooseKey();
    void ChooseSecondKey();
    void ChoosePad();

private:
    void choose(BindingSlot slot);
    void show(Handle<Label>& label, BindingSlot slot) const;
    std::optional<Control> control_;
};

}  // namespace wh
