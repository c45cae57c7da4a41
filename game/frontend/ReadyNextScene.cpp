/*
 * Runs a background scene load behind a progress bar. The first frame starts a routine, provided
 * the target name has already been written into the shared static string. The routine then polls
 * the load once per frame and permits activation only when progress reaches the ready mark.
 */
#include "game/frontend/ReadyNextScene.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/runtime.h"

namespace wh {

namespace {
// The engine holds a load at this progress until activation is allowed.
constexpr float kReadyProgress = 0.9F;
}  // namespace

std::string ReadyNextScene::NAME_Of_Scene;

void ReadyNextScene::operations(OperationList<ReadyNextScene>& op) {
    op("LoadYourAsyncScene", &ReadyNextScene::LoadYourAsyncScene);
}

void ReadyNextScene::firstFrame() { LoadYourAsyncScene(); }

void ReadyNextScene::LoadYourAsyncScene() {
    if (NAME_Of_Scene.empty()) {
        logError("ReadyNextScene on " + object().path() + ": no scene to load yet (NAME_Of_Scene is empty)");
        return;
    }
    startRoutine(loadRoutine());
}

Routine ReadyNextScene::loadRoutine() {
    asyncOpe = runtime().scenes().loadSceneAsync(NAME_Of_Scene);
    asyncOpe->setAllowActivation(false);
    while (!asyncOpe->isDone()) {
        const float p = asyncOpe->progress();
        // Progress 0.45 fills the bar to 0.5; 0.9 and above fill it completely.
        if (Image* bar = SLIDER.get()) bar->setFillAmount(std::clamp(p / kReadyProgress, 0.0F, 1.0F));
        if (p >= kReadyProgress) {
            // The scene still activates without its label.
            refs_.setActive(*this, L_Txt, "L_Txt", false);
            asyncOpe->setAllowActivation(true);
        }
        co_await nextFrame();
    }
}

}  // namespace wh
