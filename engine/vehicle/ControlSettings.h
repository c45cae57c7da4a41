#pragma once
// The vehicle package's service: the global on-screen control type, the
// input layer, and the autopilots of the live scene. One per run, so all of
// it holds across scenes.

#include <vector>

#include "engine/vehicle/InputLayer.h"
#include "platform/handle.h"
#include "platform/runtime.h"
#include "platform/vehicle.h"

namespace wh {

class Autopilot;

class ControlSettings final : public Vehicles {
public:
    ControlType controlType() const override { return type_; }
    void setControlType(ControlType type) override { type_ = type; }

    InputLayer& input() { return input_; }

    // Autopilots register themselves while their object is active.
    void addAutopilot(Autopilot& autopilot);
    void removeAutopilot(const Autopilot& autopilot);
    // The first registered autopilot that is switched on and active.
    Autopilot* activeAutopilot() const;

    // The settings of a runtime, or nullptr when it uses another service.
    static ControlSettings* of(Runtime& runtime) { return dynamic_cast<ControlSettings*>(&runtime.vehicles()); }

private:
    ControlType type_ = ControlType::Buttons;
    InputLayer input_;
    std::vector<Handle<Autopilot>> autopilots_;
};

}  // namespace wh
