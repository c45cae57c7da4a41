/*
 * Sets the vehicles' control type and then stores the same number, so passing the stored value
 * back in at a scene's start changes neither.
 */
#include "game/frontend/ControlChoice.h"

#include "platform/runtime.h"

namespace wh {

void applyControlChoice(Runtime& runtime, int choice) {
    if (choice == 2) {
        runtime.vehicles().setControlType(ControlType::Buttons);
        runtime.prefs().setInt("Ok", 2);
    } else if (choice == 1) {
        runtime.vehicles().setControlType(ControlType::SteeringWheel);
        runtime.prefs().setInt("Ok", 1);
    }
}

}  // namespace wh
