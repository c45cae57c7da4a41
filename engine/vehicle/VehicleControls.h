#pragma once
// What controls the vehicles: the control type, the bindings, the player's
// input layer (which the window and the scenario runner feed), the driving
// aids and the signed-up drive controllers. It is the vehicle service of
// platform/vehicle.h (Vehicles).

#include <vector>

#include "engine/vehicle/ControlBindings.h"
#include "engine/vehicle/DrivingAids.h"
#include "engine/vehicle/InputLayer.h"
#include "platform/handle.h"
#include "platform/scenes.h"
#include "platform/time.h"
#include "platform/vehicle.h"

namespace wh {

class VehicleControls final : public Vehicles {
public:
    VehicleControls(SceneService& scenes, const Time& time) : scenes_(scenes), time_(time) {}

    // Vehicles
    ControlType controlType() const override { return type_; }
    void setControlType(ControlType type) override { type_ = type; }
    DriveInput driveInput(VehicleController& vehicle) override;
    bool held(Control control) override;
    void addController(DriveController& controller) override;
    void removeController(const DriveController& controller) override;
    void holdByController(Control control, bool down) override { input_.setAutopilotHold(control, down); }
    ControlBindings& bindings() override { return bindings_; }
    void setSteeringGuide(std::optional<Vec3> point) override { aids_.setGuide(point); }

    // What the window and the scenario runner feed: keys, gamepad, wheel.
    InputLayer& input() { return input_; }
    // The first signed-up drive controller that is switched on and active.
    DriveController* activeController() const;

private:
    SceneService& scenes_;
    const Time& time_;
    ControlType type_ = ControlType::Buttons;
    InputLayer input_;
    ControlBindings bindings_;
    DrivingAids aids_;
    std::vector<Handle<DriveController>> controllers_;
};

}  // namespace wh
