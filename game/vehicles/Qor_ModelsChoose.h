#pragma once
// The vehicle selection screen: browse the showroom list, buy a vehicle with
// coins or gems, unlock every vehicle through counted rewarded videos, open
// the garage, and leave for level selection with the shown vehicle.

#include <functional>
#include <memory>
#include <vector>

#include "game/common/RefCheck.h"
#include "game/frontend/Scenes.h"
#include "game/vehicles/PlayerAttributes.h"
#include "game/vehicles/Selection_Elements.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/scenes.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace wh {

class Qor_ModelsChoose : public Component {
public:
    static constexpr const char* kTypeName = "Qor_ModelsChoose";
    static Handle<Qor_ModelsChoose> instance;

    Scenes PreviousScene = Scenes::Qor_Menu;
    Scenes NextScene = Scenes::Qor_SelectLevel;
    float TimetoSwitch = 2.0F;
    std::vector<PlayerAttributes> Players;
    Handle<SceneObject> UI_Data;
    bool ifCustomization = false;
    Event DoCustmiz;
    Event MoveBackToSelctionOfPlayer;
    Selection_Elements Selection_UI;
    std::shared_ptr<SceneLoad> async;  // the play routine's load (run-time state)
    int Current_ = 0;
    Handle<SceneObject> mainCamera;
    Handle<SceneObject> camStartPos;
    bool PosDefult = false;
    Handle<SceneObject> Player_Obj;  // may be unset
    Handle<SceneObject> PlayerUNiappsPanel;
    Handle<Label> CurrenAdPlayerText;
    Handle<SceneObject> Infu_Cash;
    Handle<Slider> Gameplay_Sound;
    Handle<Slider> Sound;
    Handle<Slider> Graphices;
    // Authored but read by nothing.
    Handle<SceneObject> Iap;
    Handle<SceneObject> Player_Data;
    Handle<SceneObject> Watch_Video;

    template <class V>
    void fields(V& v) {
        v("PreviousScene", PreviousScene);
        v("NextScene", NextScene);
        v("TimetoSwitch", TimetoSwitch);
        v("Players", Players);
        v("UI_Data", UI_Data);
        v("ifCustomization", ifCustomization);
        v("DoCustmiz", DoCustmiz);
        v("MoveBackToSelctionOfPlayer", MoveBackToSelctionOfPlayer);
        v("Selection_UI", Selection_UI);
        v("Current_", Current_);
        v("mainCamera", mainCamera);
        v("camStartPos", camStartPos);
        v("PosDefult", PosDefult);
        v("Player_Obj", Player_Obj);
        v("PlayerUNiappsPanel", PlayerUNiappsPanel);
        v("CurrenAdPlayerText", CurrenAdPlayerText);
        v("Infu_Cash", Infu_Cash);
        v("Gameplay_Sound", Gameplay_Sound);
        v("Sound", Sound);
        v("Graphices", Graphices);
        v("Iap", Iap);
        v("Player_Data", Player_Data);
        v("Watch_Video", Watch_Video);
    }
    static void operations(OperationList<Qor_ModelsChoose>& op);

    void created() override;
    void activated() override;
    void firstFrame() override;
    void update() override;

    // Browsing and buying.
    void Previous();
    void Next();
    void buyPlayer();
    void InitialPlayerInformation();
    void PurchaseThoughVideoAd();

    // Leaving.
    void PlayLevel();
    void BackBtn();
    void BackScene();
    void cutmizationActive();

    // Unlock all vehicles.
    void UnLockAllPlayer();
    void UnlockPlayersRewardedAd();
    void UnlockPlayerRewardGranted();
    void Check_UN_ALL_Players();
    void unlockAllPlayers();

    // Others.
    void watch_video();
    void ShowInterstirial();
    void StartMusic();
    void Controller(int x);
    void gameplay_sound();
    void main_menu_sound();
    void Graphics();

    // The shown vehicle, or nullptr (logged) when Current_ is outside the list.
    PlayerAttributes* shownPlayer(const char* action);

private:
    Routine LevelStart();
    // The stored part of a granted video always happens; the screen's
    // controls change only while the screen still lives.
    static void countUnlockAllVideo(const Handle<Qor_ModelsChoose>& screen);
    void showAllUnlocked(bool showSelectionUi);
    void unlockShown(PlayerAttributes& shown, const std::function<void()>& pay = {});
    void hideEveryPlayerObject();
    void copyMenuSliders();
    void easeBars();

    template <class T>
    T* need(const Handle<T>& ref, const char* field) {
        return missing_.need(*this, ref, field);
    }
    RefCheck missing_;
};

}  // namespace wh
