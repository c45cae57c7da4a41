/*
 * Works on the vehicles' bindings object and keeps no state of its own: a reset restores that
 * object's defaults, and deactivating the panel ends its listening.
 */
#include "game/frontend/ControlsPanel.h"

#include "game/frontend/Qor_SoundHandler.h"
#include "platform/runtime.h"
#include "platform/vehicle.h"

namespace wh {

void ControlsPanel::operations(OperationList<ControlsPanel>& op) { op("ResetControls", &ControlsPanel::ResetControls); }

void ControlsPanel::deactivated() { runtime().vehicles().bindings().stopListening(); }

void ControlsPanel::ResetControls() {
    playClickSound();
    runtime().vehicles().bindings().resetToDefaults();
}

}  // namespace wh
