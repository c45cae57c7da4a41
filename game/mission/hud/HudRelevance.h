#pragma once
// Hides the controls that do nothing right now: the vehicle's water button
// unless the driven vehicle carries water, the on-foot hose unless a fire
// burns in the mission, and the mission guides (the arrow hint, the stages
// counter) where there is no mission to guide: free roaming and the sandbox.

#include <vector>

#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/vehicle.h"

namespace wh {

class HudRelevance : public Component {
public:
    static constexpr const char* kTypeName = "HudRelevance";
    // The component type that throws water (the fire truck's cannon, the hose).
    static constexpr const char* kWaterSourceType = "WaterSource";

    Handle<SceneObject> WaterButton;
    Handle<SceneObject> HoseButton;
    std::vector<Handle<SceneObject>> MissionGuides;

    template <class V>
    void fields(V& v) {
        v("WaterButton", WaterButton);
        v("HoseButton", HoseButton);
        v("MissionGuides", MissionGuides);
    }

    // After the frame's delayed calls, which switch between vehicle and on-foot controls.
    void afterUpdate() override;

private:
    void showWaterButton(SceneObject& button);
    void showHoseButton(SceneObject& button);

    Handle<VehicleController> driven_;
    bool drivenCarriesWater_ = false;
};

}  // namespace wh
