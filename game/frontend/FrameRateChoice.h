#pragma once
// The battery setting: 60 frames a second, or 30 to save the battery, stored
// under "FrameRate" and applied when the component starts (the splash scene
// carries one, so the stored choice holds from launch) and on every change.
// Its label, when set, says which is on.

#include <string>

#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace wh {

class FrameRateChoice : public Component {
public:
    static constexpr const char* kTypeName = "FrameRateChoice";
    static constexpr const char* kKey = "FrameRate";
    static constexpr int kSmooth = 60;
    static constexpr int kBattery = 30;

    Handle<Label> label;
    std::string SmoothText = "60 FPS";
    std::string BatteryText = "30 FPS: BATTERY";

    template <class V>
    void fields(V& v) {
        v("label", label);
        v("SmoothText", SmoothText);
        v("BatteryText", BatteryText);
    }
    static void operations(OperationList<FrameRateChoice>& op);

    void created() override;
    // Switches between the two rates and stores the new one.
    void ToggleFrameRate();

private:
    // The stored rate; anything but 30 plays at 60.
    int stored() const;
    void apply(int rate);
};

}  // namespace wh
