/*
 * Groups the handles to a gameplay scene's interface objects in one plain struct, with no
 * behaviour beyond listing them to a visitor.
 */
#pragma once
// The user-interface references of a gameplay scene: result panels, pause
// panel, loading overlay, timer and objective.

#include "platform/handle.h"
#include "platform/objects.h"
#include "platform/ui.h"

namespace wh {

struct Game_Arrtitributes {
    Handle<SceneObject> gameCompleteRewardCoinsObj;
    Handle<SceneObject> gameCompleteRewardGemsObj;
    Handle<Label> MissionAccomplishGem;
    Handle<Label> MissionAccomplishReward;
    Handle<SceneObject> MissionLoseText;
    Handle<SceneObject> MissionLose;
    Handle<SceneObject> MissionAccomplishText;
    Handle<SceneObject> MissionAccomplish;
    Handle<SceneObject> DoubleYourReward;
    Handle<SceneObject> PauseMenu;
    Handle<SceneObject> LoadingScreen;
    // The timer's object and its label are separate handles, as are the objective's panel and
    // text, so setting one does not set the other.
    Handle<SceneObject> Timer;
    Handle<Label> Timer_txt;
    Handle<SceneObject> objectivePanel;
    Handle<Label> objectiveText;

    // Hands each handle to v together with its name. A handle added above but not listed here
    // stays invisible to visitors, and changing a string changes the name they see even if the
    // member keeps its own.
    template <class V>
    void fields(V& v) {
        v("gameCompleteRewardCoinsObj", gameCompleteRewardCoinsObj);
        v("gameCompleteRewardGemsObj", gameCompleteRewardGemsObj);
        v("MissionAccomplishGem", MissionAccomplishGem);
        v("MissionAccomplishReward", MissionAccomplishReward);
        v("MissionLoseText", MissionLoseText);
        v("MissionLose", MissionLose);
        v("MissionAccomplishText", MissionAccomplishText);
        v("MissionAccomplish", MissionAccomplish);
        v("DoubleYourReward", DoubleYourReward);
        v("PauseMenu", PauseMenu);
        v("LoadingScreen", LoadingScreen);
        v("Timer", Timer);
        v("Timer_txt", Timer_txt);
        v("objectivePanel", objectivePanel);
        v("objectiveText", objectiveText);
    }
};

}  // namespace wh
