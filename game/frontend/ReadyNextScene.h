#pragma once
// The loading screen: loads NAME_Of_Scene in the background, fills the bar and
// lets the scene in once the engine reports it ready.

#include <memory>
#include <string>

#include "game/common/RefCheck.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/scenes.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace wh {

class ReadyNextScene : public Component {
public:
    static constexpr const char* kTypeName = "ReadyNextScene";
    // Written by the vehicle selection screen just before it opens its next
    // scene; empty until then. Shared by the whole run, so not scene data.
    static std::string NAME_Of_Scene;

    std::shared_ptr<SceneLoad> asyncOpe;  // the load in progress (run-time state)
    Handle<SceneObject> L_Txt;
    Handle<Image> SLIDER;  // optional

    template <class V>
    void fields(V& v) {
        v("L_Txt", L_Txt);
        v("SLIDER", SLIDER);
    }
    static void operations(OperationList<ReadyNextScene>& op);

    void firstFrame() override;

    // Starts the waiting routine that runs the load.
    void LoadYourAsyncScene();

private:
    Routine loadRoutine();

    RefCheck refs_;
};

}  // namespace wh
