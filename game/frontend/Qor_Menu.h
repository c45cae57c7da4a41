#pragma once
// The main menu: play, rate, exit, control type, sound and graphics settings,
// free coins and the four rewarded-video unlock offers.

#include <string>
#include <vector>

#include "game/common/RefCheck.h"
#include "game/frontend/Scenes.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace wh {

class Qor_Menu : public Component {
public:
    static constexpr const char* kTypeName = "Qor_Menu";
    static Handle<Qor_Menu> instance;

    float TimetoSwitch = 2.0F;
    Scenes NextScene = Scenes::Qor_PlayerSelection;
    Handle<SceneObject> Game_Menu;
    Handle<SceneObject> SettingDialogue;
    Handle<SceneObject> ExitDialogue;
    Handle<SceneObject> Shop;
    Handle<SceneObject> LoadingScreen;
    Handle<SceneObject> soundOnBtn;
    Handle<SceneObject> soundOffBtn;
    Handle<Slider> Gameplay_Sound;
    Handle<Slider> Sound;
    Handle<Slider> Graphic;
    Handle<Label> Remove_Text;
    Handle<Label> Plyers_Text;
    Handle<Label> levels_Text;
    Handle<Label> All_Text;
    Handle<SceneObject> InAppRemove_;
    Handle<SceneObject> InAppPlAYER;
    Handle<SceneObject> InAppLevels;  // may be unset
    Handle<SceneObject> InAppall;
    Handle<Button> ButtonRemoveAd;
    Handle<Button> ButtonAllPlyaer;

    template <class V>
    void fields(V& v) {
        v("TimetoSwitch", TimetoSwitch);
        v("NextScene", NextScene);
        v("Game_Menu", Game_Menu);
        v("SettingDialogue", SettingDialogue);
        v("ExitDialogue", ExitDialogue);
        v("Shop", Shop);
        v("LoadingScreen", LoadingScreen);
        v("soundOnBtn", soundOnBtn);
        v("soundOffBtn", soundOffBtn);
        v("Gameplay_Sound", Gameplay_Sound);
        v("Sound", Sound);
        v("Graphic", Graphic);
        v("Remove_Text", Remove_Text);
        v("Plyers_Text", Plyers_Text);
        v("levels_Text", levels_Text);
        v("All_Text", All_Text);
        v("InAppRemove_", InAppRemove_);
        v("InAppPlAYER", InAppPlAYER);
        v("InAppLevels", InAppLevels);
        v("InAppall", InAppall);
        v("ButtonRemoveAd", ButtonRemoveAd);
        v("ButtonAllPlyaer", ButtonAllPlyaer);
    }
    static void operations(OperationList<Qor_Menu>& op);

    void created() override;
    void firstFrame() override;
    void update() override;

    // Play.
    void PlayBtn();
    void Wait();
    void Controller(int x);

    // Links, dialogs and leaving.
    void RateLink();
    void openLink(std::string link);
    void DialogueOpen(SceneObject* dialogue);
    void ShowADExit();
    void Exit();

    // Remove ads.
    void RemoveAds();
    void Check_Remove_Ads();
    void Remove_Ads();

    // All vehicles.
    void UnLockAllPlayer();
    void unlockAllPlayers();
    void Check_UN_ALL_Players();

    // All levels.
    void UnLocKAllLevels();
    void Check_un_levels();

    // Everything.
    void UnLockEverything();
    void UnLockAll();
    void unlock_EveryThing();
    void CheckAll_();
    void UnlockEverything();
    void th_coins();

    // Free coins.
    void watch_video();
    void coins();

    // Sound and graphics.
    void soundOn();
    void soundOff();
    void checkSound();
    void gameplay_sound();
    void main_menu_sound();
    void Graphics();
    void PlaySound();
    void playBtnSound();

private:
    // Completion actions may arrive after the menu is gone: the stored part
    // of a grant always happens, the menu's controls change only if it lives.
    static void countRemoveAdsVideo(const Handle<Qor_Menu>& menu);
    void showAdsRemoved();
    void menuSoundSlider(const Handle<Slider>& slider, const char* field);

    // Each missing reference is reported once, not every frame.
    template <class T>
    T* need(const Handle<T>& ref, const char* field);
    RefCheck refs_;
};

}  // namespace wh
