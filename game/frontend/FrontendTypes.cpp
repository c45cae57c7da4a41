/*
 * Puts the component types of the frontend into the process-wide registry, one add call per class,
 * when registerFrontendTypes runs. The add calls are templates over the concrete classes, which is
 * why the header of each class is included here and a forward declaration would not do.
 */
#include "game/frontend/FrontendTypes.h"

#include "game/frontend/BackdropDrift.h"
#include "game/frontend/ControlBindingRow.h"
#include "game/frontend/ControlChoiceMarks.h"
#include "game/frontend/ControlsPanel.h"
#include "game/frontend/DisCloseWqat.h"
#include "game/frontend/FrameRateChoice.h"
#include "game/frontend/GhostRemoval.h"
#include "game/frontend/LoadingBar.h"
#include "game/frontend/PanelSwitch.h"
#include "game/frontend/Qor_GraphicsVariations.h"
#include "game/frontend/Qor_Menu.h"
#include "game/frontend/Qor_SoundHandler.h"
#include "game/frontend/Qor_SplashMain.h"
#include "game/frontend/ReadyNextScene.h"
#include "game/frontend/SettingToggle.h"
#include "game/frontend/StoredQuality.h"
#include "game/frontend/TextScaleChoice.h"
#include "game/frontend/ViewResolutionLabel.h"
#include "platform/registry.h"

namespace wh {

// A new frontend component needs both its include and an add line here; with the include alone the
// code still builds, but this function leaves the type unregistered.
void registerFrontendTypes() {
    Registry& r = Registry::global();
    r.add<Qor_SoundHandler>();
    r.add<Qor_SplashMain>();
    r.add<ReadyNextScene>();
    r.add<LoadingBar>();
    r.add<ControlChoiceMarks>();
    r.add<BackdropDrift>();
    r.add<DisCloseWqat>();
    r.add<Qor_GraphicsVariations>();
    r.add<Qor_Menu>();
    r.add<PanelSwitch>();
    r.add<FrameRateChoice>();
    r.add<StoredQuality>();
    r.add<ViewResolutionLabel>();
    r.add<TextScaleChoice>();
    r.add<SettingToggle>();
    r.add<GhostRemoval>();
    r.add<ControlBindingRow>();
    r.add<ControlsPanel>();
}

}  // namespace wh
