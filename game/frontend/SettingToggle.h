#pragma once
// An on/off setting of the settings panel, stored as 1 or 0 under its key
// and read where it is used (reduced motion: by the vehicle camera). Its
// label, when set, says which is on.

#include <string>

#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace wh {

class SettingToggle : public Component {
public:
    static constexpr const char* kTypeName = "SettingToggle";

    std::string key;
    Handle<Label> label;
    std::string OnText = "ON";
    std::string OffText = "OFF";

    template <class V>
    void fields(V& v) {
        v("key", key);
        v("label", label);
        v("OnText", OnText);
        v("OffText", OffText);
    }
    static void operations(OperationList<SettingToggle>& op);

    void created() override;
    // Switches the setting and stores it.
    void Toggle();

private:
    bool on() const;
    void show();
};

}  // namespace wh
