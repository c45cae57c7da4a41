#pragma once
// The vehicle package's global settings: the on-screen control type.

#include "platform/vehicle.h"

namespace wh {

class ControlSettings final : public Vehicles {
public:
    ControlType controlType() const override { return type_; }
    void setControlType(ControlType type) override { type_ = type; }

private:
    ControlType type_ = ControlType::Buttons;
};

}  // namespace wh
