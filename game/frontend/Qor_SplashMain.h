#pragma once
// The splash screen: stays for TimetoSwitch seconds of game time, then opens ComingScene.

#include "game/frontend/Scenes.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/time.h"

namespace wh {

class Qor_SplashMain : public Component {
public:
    static constexpr const char* kTypeName = "Qor_SplashMain";

    Scenes ComingScene = Scenes::Qor_Menu;
    float TimetoSwitch = 3.0F;

    template <class V>
    void fields(V& v) {
        v("ComingScene", ComingScene);
        v("TimetoSwitch", TimetoSwitch);
    }
    static void operations(OperationList<Qor_SplashMain>& op);

    void firstFrame() override;

    // Starts the waiting routine that opens ComingScene.
    void SwitchScene();

private:
    Routine switchSceneRoutine();
};

}  // namespace wh
