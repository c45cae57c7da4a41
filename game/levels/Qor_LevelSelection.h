#pragma once
// The level selection screen: four mode buttons, the career and flying level
// grids with their lock states, level starts, and the all-levels video offer.

#include <memory>
#include <string>
#include <vector>

#include "game/common/RefCheck.h"
#include "game/frontend/Scenes.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/scenes.h"
#include "platform/ui.h"

namespace wh {

class KeyValueStore;

class Qor_LevelSelection : public Component {
public:
    static constexpr const char* kTypeName = "Qor_LevelSelection";
    static Handle<Qor_LevelSelection> instance;

    // Stored keys this screen uses directly.
    static constexpr const char* kUnlockMode3Key = "UnlockMode3";
    static constexpr const char* kUnlockMode4Key = "UnlockMode4";
    static constexpr int kModeUnlocked = 2;
    // Free roaming plays the career scene's mission 20.
    static constexpr int kFreeRoamingMission = 20;

    Scenes PreviousScene = Scenes::Qor_PlayerSelection;
    Scenes NextScene = Scenes::GamePlay;
    Scenes FlyingModeScene = Scenes::FlyingMode;
    bool Locked = true;
    bool FlyingModeLocked = true;
    int PlayableLevels = 21;
    int FlyingModeLevel = 10;
    float TimetoSwitch = 2.0F;
    Handle<SceneObject> LoadingScreen;
    Handle<SceneObject> LevelsPanel;
    Handle<SceneObject> LevelsPanelFlying;
    Handle<SceneObject> ModeSelection;
    Handle<SceneObject> LevelSelection;
    Handle<SceneObject> LevelSelectionFlying;
    Handle<SceneObject> mode3Locked;
    Handle<SceneObject> mode4locked;
    Handle<SceneObject> IAp;
    std::vector<Handle<Button>> LevelsBtn;
    std::vector<Handle<Button>> LevelsBtnFlying;
    // Run-time state only: a load handle is nothing a scene file can hold.
    std::shared_ptr<SceneLoad> async;
    Handle<SceneObject> InAppLevels;
    Handle<Button> IapLevel;
    Handle<Label> LevelsAdsText;
    // Says what an unlock opened; shown for kNoticeSeconds.
    Handle<SceneObject> UnlockedNotice;
    static constexpr float kNoticeSeconds = 3.0F;

    template <class V>
    void fields(V& v) {
        v("PreviousScene", PreviousScene);
        v("NextScene", NextScene);
        v("FlyingModeScene", FlyingModeScene);
        v("Locked", Locked);
        v("FlyingModeLocked", FlyingModeLocked);
        v("PlayableLevels", PlayableLevels);
        v("FlyingModeLevel", FlyingModeLevel);
        v("TimetoSwitch", TimetoSwitch);
        v("LoadingScreen", LoadingScreen);
        v("LevelsPanel", LevelsPanel);
        v("LevelsPanelFlying", LevelsPanelFlying);
        v("ModeSelection", ModeSelection);
        v("LevelSelection", LevelSelection);
        v("LevelSelectionFlying", LevelSelectionFlying);
        v("mode3Locked", mode3Locked);
        v("mode4locked", mode4locked);
        v("IAp", IAp);
        v("LevelsBtn", LevelsBtn);
        v("LevelsBtnFlying", LevelsBtnFlying);
        v("InAppLevels", InAppLevels);
        v("IapLevel", IapLevel);
        v("LevelsAdsText", LevelsAdsText);
        v("UnlockedNotice", UnlockedNotice);
    }
    static void operations(OperationList<Qor_LevelSelection>& op);

    void created() override;
    void firstFrame() override;
    void update() override;

    void CacheButtons();
    void LevelsInit();
    void checkMode();
    void playMode(int modeID);
    void PlayLevel(int Mission);
    void LoadNextScene();
    void PlayFlyingMode(int Mission);
    void FlyingMode();
    void BackBtn();
    void time();
    void unlockMode(int modeNumber);
    void UnLocKAllLevels();
    void unlockLevel();
    void Check_un_levels();
    void UnlockLevelsRewardedAd();
    void Play_Music();
    void LoadAds();
    void Set();
    void HideUnlockedNotice();

    // The integer a level button's name stands for; false when the name is
    // not a plain decimal integer.
    static bool levelNumber(const std::string& name, int& number);

private:
    using StartOp = void (Qor_LevelSelection::*)(int);

    void cacheButtons(const Handle<SceneObject>& panel, const char* panelField, std::vector<Handle<Button>>& list,
                      const char* listField, StartOp start);
    void initButtons(std::vector<Handle<Button>>& list, const char* listField, bool locked, int progress, int playable);
    // The lock states of both level grids from the stored progress.
    void refreshLevelLocks();
    // One count toward the all-levels offer; true once the offer is complete.
    static bool countLevelStep(KeyValueStore& store);
    void grantAllLevels();

    bool cached_ = false;
    RefCheck refs_;
};

}  // namespace wh
