#include "game/frontend/Qor_SplashMain.h"

#include "platform/runtime.h"

namespace wh {

void Qor_SplashMain::operations(OperationList<Qor_SplashMain>& op) { op("SwitchScene", &Qor_SplashMain::SwitchScene); }

void Qor_SplashMain::firstFrame() { SwitchScene(); }

void Qor_SplashMain::SwitchScene() { startRoutine(switchSceneRoutine()); }

Routine Qor_SplashMain::switchSceneRoutine() {
    co_await waitSeconds(TimetoSwitch);
    // Activation stays allowed: the next scene replaces the splash as soon as it is ready.
    runtime().scenes().loadSceneAsync(sceneName(ComingScene));
}

}  // namespace wh
