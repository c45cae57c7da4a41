#pragma once
// The mission controller of a gameplay scene: sets up the chosen vehicle and
// the current mission, runs the mission timer, ends the mission in failure or
// completion, pays the reward, and carries the actions of the result and
// pause panels. It keeps the scene's fields and the outcome; the work is done
// by MissionStart (set-up), MissionTimer, MissionReward and MissionPanels.

#include <string>
#include <vector>

#include "game/common/RefCheck.h"
#include "game/frontend/Scenes.h"
#include "game/mission/Game_Arrtitributes.h"
#include "game/mission/MissionPanels.h"
#include "game/mission/MissionReward.h"
#include "game/mission/MissionStart.h"
#include "game/mission/MissionTimer.h"
#include "game/mission/Mission_Data.h"
#include "game/progress/PlayMode.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace wh {

class Qor_GameHandler : public Component {
public:
    static constexpr const char* kTypeName = "Qor_GameHandler";
    static Handle<Qor_GameHandler> instance;

    // The stored control type this controller re-applies.
    static constexpr const char* kControlKey = "Ok";
    // The mission index that shows the free-roaming caption.
    static constexpr int kFreeRoamingMission = 20;
    // Game-time delay of the two result-panel routines.
    static constexpr double kDialogueDelay = 2.0;

    Scenes BackScene = Scenes::Qor_SelectLevel;
    Scenes GameMenu = Scenes::Qor_Menu;
    std::vector<Handle<SceneObject>> players;
    int MissionCanPlay = 0;
    int FlyingMissionPlay = 0;
    std::vector<Mission_Data> Missions;
    std::vector<Mission_Data> MissionsFlying;
    Game_Arrtitributes Game_Elements;
    Event MissionStartEvent;
    Event MissionLoseEvent;
    Event MissionAccomplishEvent;
    Handle<Label> Gold;
    Handle<Label> times;
    int minutes = 0;
    int seconds = 0;
    std::string time;
    bool isTimerEnabled = false;
    bool TimerPaused = false;
    float MissionTime = 0.0F;
    Handle<SceneObject> Text;
    Handle<SceneObject> CoinBar;
    int x = kFreeRoamingMission;
    bool com_ = false;
    Handle<Slider> Graphic;
    Handle<Slider> Button_Sound;
    Handle<Slider> Gameplay_Sound;

    template <class V>
    void fields(V& v) {
        v("BackScene", BackScene);
        v("GameMenu", GameMenu);
        v("players", players);
        v("MissionCanPlay", MissionCanPlay);
        v("FlyingMissionPlay", FlyingMissionPlay);
        v("Missions", Missions);
        v("MissionsFlying", MissionsFlying);
        v("Game_Elements", Game_Elements);
        v("MissionStartEvent", MissionStartEvent);
        v("MissionLoseEvent", MissionLoseEvent);
        v("MissionAccomplishEvent", MissionAccomplishEvent);
        v("Gold", Gold);
        v("times", times);
        v("minutes", minutes);
        v("seconds", seconds);
        v("time", time);
        v("isTimerEnabled", isTimerEnabled);
        v("TimerPaused", TimerPaused);
        v("MissionTime", MissionTime);
        v("Text", Text);
        v("CoinBar", CoinBar);
        v("x", x);
        v("com_", com_);
        v("Graphic", Graphic);
        v("Button_Sound", Button_Sound);
        v("Gameplay_Sound", Gameplay_Sound);
    }
    static void operations(OperationList<Qor_GameHandler>& op);

    void created() override;
    void firstFrame() override;
    void movedToBackground() override;

    // Set-up (mission controller).
    void Controller(int choice);
    void EnablePlayers();
    void SetPlayerPosition(SceneObject* Player, SceneObject* Position);
    void EnableMissions();
    void GameObjective();
    void GameModesHandle();
    void GameTimer();
    void MissionAccomplishd();
    void checkMissionReward();
    Routine failedDialogue();
    Routine completeDialogue();

    // Result and pause panels.
    void DoubleYourReward();
    void doubleTheReward();
    void NextBtn();
    void restart();
    void Go_GameMenu();
    void GoingtoMainMenu();
    void LoadingScreenFalse();
    void gamePause();
    void gamePauseP();
    void resume();
    void ShowInterstitialAds();
    void ShowInterstitialAdsP();
    void ShowAd();
    void Graphics();
    void Btn_Sound();

    // One outcome per scene load.
    enum class Outcome { Playing, Completed, Failed };
    Outcome outcome() const { return outcome_; }

    // The mode's list (Missions in every mode but flying, MissionsFlying in
    // flying), or nullptr when the mode has none.
    std::vector<Mission_Data>* missionList(PlayMode mode);
    // Entry index of the mode's list, or nullptr with an error line naming step.
    Mission_Data* missionAt(PlayMode mode, int index, const char* step);

private:
    // Authored bindings start the two routines through these.
    void startFailedDialogue();
    void startCompleteDialogue();
    void failMission();
    void raiseProgress(PlayMode mode);

    Outcome outcome_ = Outcome::Playing;
    RefCheck refs_;
    MissionStart start_{*this, refs_};
    MissionTimer timer_{*this, refs_};
    MissionReward reward_{*this, refs_};
    MissionPanels panels_{*this, refs_};
};

}  // namespace wh
