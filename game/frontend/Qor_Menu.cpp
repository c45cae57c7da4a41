/*
 * Runs the main menu: its operations start play, open dialogs, give out unlocks and coins, and set
 * sound, controls and graphics. Several offers depend on counters in the progress store: an
 * operation compares its counter with a threshold and either grants at once or gives the grant to
 * the ad facade as the callback of a rewarded video. Grants write stored progress and do not touch
 * the scene, so badges and buttons are brought into line separately, at the first frame, in update
 * or by the operations that check a counter.
 */
#include "game/frontend/Qor_Menu.h"

#include <algorithm>
#include <string>

#include "game/frontend/ControlChoice.h"
#include "game/frontend/GraphicsSlider.h"
#include "game/frontend/Qor_SoundHandler.h"
#include "game/monetisation/admanager.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace wh {

namespace {

// Unlock counters and the thresholds the menu applies to them.
constexpr const char* kRemoveAdsCount = "removeads_";
constexpr const char* kAllPlayersCount = "UnLockAllPlayers_";
constexpr const char* kAllLevelsCount = "UnLockAlllevels_";
constexpr const char* kAllCount = "UnLockAll_";
constexpr int kRemoveAdsDone = 5;
constexpr int kAllPlayersDone = 3;
// A levels counter of 3 passes the check in firstFrame but not those in UnLocKAllLevels and
// Check_un_levels, which need 4.
constexpr int kAllLevelsDone = 4;
constexpr int kAllLevelsDoneAtStart = 3;  // the start-up check accepts what the everything check stores
constexpr int kAllDone = 5;

// Vehicle keys are numbered from 0, so the grant writes 0 to 6.
constexpr int kVehicleCount = 7;
constexpr int kAllLevelsMission = 10;
constexpr int kFreeCoins = 100;
constexpr int kEverythingCoins = 5000;

Qor_SecretData& progress() { return Qor_SecretData::Instance(); }
KeyValueStore& store() { return progress().store(); }
// A counter that was never written reads as 0, which puts its offer below the threshold.
int counter(const char* key) { return store().getInt(key, 0); }

// Callers skip just the ad step on null, so the rest of the menu works without a facade; the
// argument names the skipped step in the log.
admanager* ads(const char* what) {
    admanager* a = admanager::instance.get();
    if (a == nullptr) logError(std::string("Qor_Menu: no ad facade; ") + what + " skipped");
    return a;
}

// Each grant commits as one, so a stopped run keeps all of it or none.
void grantAllVehicles() {
    // Writes the same word for each vehicle whether or not it was bought before, so repeating the
    // grant ends in the same state.
    store().transaction([] {
        for (int n = 0; n < kVehicleCount; ++n) store().setString(composedKey("UnlockedPlayer", {n}), "Purchased");
    });
}

// The everything grant of the menu's video: stored progress only.
void grantEverythingVideo() {
    // grantAllVehicles opens its own transaction inside this one, so the store has to accept
    // nested transactions.
    store().transaction([] {
        grantAllVehicles();
        progress().Mission(kAllLevelsMission);
        store().setInt("UnlockMode3", 2);
        store().setInt("UnlockMode4", 2);
        progress().checkAd(1);
    });
}

// Coins with an argument replaces the balance, so the sum is formed first: 250 becomes 350.
void addFreeCoins() { progress().Coins(Qor_SecretData::Add(progress().Coins(), kFreeCoins)); }

// Accepts null, as setInteractable does, so the result of need can be passed straight in and a
// missing reference skips only its own step.
void setActive(SceneObject* o, bool on) {
    if (o != nullptr) o->setActive(on);
}
void setInteractable(Button* b, bool on) {
    if (b != nullptr) b->interactable = on;
}

}  // namespace

// Refers to the menu created last; a second one would take the place of the first.
Handle<Qor_Menu> Qor_Menu::instance;

void Qor_Menu::operations(OperationList<Qor_Menu>& op) {
    op("PlayBtn", &Qor_Menu::PlayBtn);
    op("Wait", &Qor_Menu::Wait);
    op("Controller", &Qor_Menu::Controller);
    op("RateLink", &Qor_Menu::RateLink);
    op("openLink", &Qor_Menu::openLink);
    op("DialogueOpen", &Qor_Menu::DialogueOpen);
    op("ShowADExit", &Qor_Menu::ShowADExit);
    op("Exit", &Qor_Menu::Exit);
    op("RemoveAds", &Qor_Menu::RemoveAds);
    op("Check_Remove_Ads", &Qor_Menu::Check_Remove_Ads);
    op("Remove_Ads", &Qor_Menu::Remove_Ads);
    op("UnLockAllPlayer", &Qor_Menu::UnLockAllPlayer);
    op("unlockAllPlayers", &Qor_Menu::unlockAllPlayers);
    op("Check_UN_ALL_Players", &Qor_Menu::Check_UN_ALL_Players);
    op("UnLocKAllLevels", &Qor_Menu::UnLocKAllLevels);
    op("Check_un_levels", &Qor_Menu::Check_un_levels);
    // UnLockEverything, unlock_EveryThing and UnlockEverything differ only in case and an
    // underscore but are separate operations: the first makes the offer, the second raises the
    // counter and the third only calls checkAd. Authored names must match exactly.
    op("UnLockEverything", &Qor_Menu::UnLockEverything);
    op("UnLockAll", &Qor_Menu::UnLockAll);
    op("unlock_EveryThing", &Qor_Menu::unlock_EveryThing);
    op("CheckAll_", &Qor_Menu::CheckAll_);
    op("UnlockEverything", &Qor_Menu::UnlockEverything);
    op("th_coins", &Qor_Menu::th_coins);
    op("watch_video", &Qor_Menu::watch_video);
    op("coins", &Qor_Menu::coins);
    op("soundOn", &Qor_Menu::soundOn);
    op("soundOff", &Qor_Menu::soundOff);
    op("checkSound", &Qor_Menu::checkSound);
    op("gameplay_sound", &Qor_Menu::gameplay_sound);
    op("main_menu_sound", &Qor_Menu::main_menu_sound);
    op("Graphics", &Qor_Menu::Graphics);
    op("PlaySound", &Qor_Menu::PlaySound);
    op("playBtnSound", &Qor_Menu::playBtnSound);
}

template <class T>
T* Qor_Menu::need(const Handle<T>& ref, const char* field) {
    return refs_.need(*this, ref, field);
}

void Qor_Menu::created() { instance = handle<Qor_Menu>(); }

void Qor_Menu::firstFrame() {
    // The ad facade forgets its remove-ads flag at every launch, so a finished
    // offer is applied again here, before the banner is asked for.
    if (counter(kRemoveAdsCount) >= kRemoveAdsDone) {
        setActive(need(InAppRemove_, "InAppRemove_"), false);
        setInteractable(need(ButtonRemoveAd, "ButtonRemoveAd"), false);
        setActive(need(Game_Menu, "Game_Menu"), true);
        if (admanager* a = ads("removing ads at start")) a->RemoveAds(true);
    } else {
        setInteractable(need(ButtonRemoveAd, "ButtonRemoveAd"), true);
    }
    if (counter(kAllLevelsCount) >= kAllLevelsDoneAtStart) {
        setActive(need(Game_Menu, "Game_Menu"), true);
        setActive(InAppLevels.get(), false);
        setInteractable(need(ButtonAllPlyaer, "ButtonAllPlyaer"), false);
    }
    // Without a stored choice this passes 0, which applyControlChoice ignores, so the vehicles
    // keep the control type they have.
    Controller(runtime().prefs().getInt("Ok", 0));
    // Returns game time to normal speed, in case it was slowed or stopped before the menu opened.
    runtime().time().setTimeScale(1.0F);
    setActive(need(SettingDialogue, "SettingDialogue"), false);
    setActive(need(ExitDialogue, "ExitDialogue"), false);
    setActive(need(Shop, "Shop"), false);
    setActive(need(LoadingScreen, "LoadingScreen"), false);
    // The stored sound setting is applied before PlaySound starts the music, so the music begins
    // at the right listener volume.
    checkSound();
    PlaySound();
    if (admanager* a = ads("top banner")) a->showBannerAdTopCentre();
}

void Qor_Menu::update() {
    // The back key exists only on Android; the desktop build never reports it.
    Os& os = runtime().os();
    // Tests for held, not pressed, so the exit dialog is switched on again in each frame the key
    // stays down.
    if (os.platform() == PlatformKind::Android && os.backKeyHeld()) setActive(need(ExitDialogue, "ExitDialogue"), true);
    // Checked in each update, so an offer completed while the menu is open loses its badge without
    // reloading the scene.
    if (counter(kAllCount) >= kAllDone) {
        setActive(need(InAppall, "InAppall"), false);
        setInteractable(need(ButtonAllPlyaer, "ButtonAllPlyaer"), false);
    }
    struct Shown {
        const Handle<Label>& label;
        const char* field;
        const char* key;
    };
    // Holds references to the menu's own handles, so the table must not outlive this call.
    const Shown shown[] = {{Remove_Text, "Remove_Text", kRemoveAdsCount},
                           {Plyers_Text, "Plyers_Text", kAllPlayersCount},
                           {levels_Text, "levels_Text", kAllLevelsCount},
                           {All_Text, "All_Text", kAllCount}};
    // The labels follow the store by polling, so code that raises a counter need not refresh them.
    for (const Shown& s : shown) {
        if (Label* l = need(s.label, s.field)) l->text = std::to_string(counter(s.key));
    }
}

// Play.

void Qor_Menu::PlayBtn() {
    playClickSound();
    // The loading panel goes up now and the load starts in Wait, TimetoSwitch later, so the panel
    // is already showing when loading begins.
    setActive(need(LoadingScreen, "LoadingScreen"), true);
    runtime().analytics().logEvent("PlayBtn");
    callAfter("Wait", TimetoSwitch);
}

void Qor_Menu::Wait() { runtime().scenes().loadSceneAsync(sceneName(NextScene)); }

void Qor_Menu::Controller(int x) { applyControlChoice(runtime(), x); }

// Links, dialogs and leaving.

void Qor_Menu::RateLink() {
    const std::string address = runtime().os().config("storePage", "");
    if (address.empty()) {
        logError("Qor_Menu: content/config.json has no \"storePage\" address; the rate button opens nothing");
        return;
    }
    runtime().os().openAddress(address);
}

void Qor_Menu::openLink(std::string link) {
    playClickSound();
    runtime().os().openAddress(link);
}

void Qor_Menu::DialogueOpen(SceneObject* dialogue) {
    playClickSound();
    if (dialogue == nullptr) {
        logError("Qor_Menu: DialogueOpen was given no panel");
        return;
    }
    dialogue->setActive(true);
}

void Qor_Menu::ShowADExit() {
    if (admanager* a = ads("exit interstitial")) a->ShowGenericVideoAd();
}

void Qor_Menu::Exit() {
    playClickSound();
    runtime().os().quit();
}

// Remove ads.

void Qor_Menu::RemoveAds() {
    playClickSound();
    if (admanager* a = ads("remove-ads video")) {
        // Captures a handle instead of this, because the menu may be gone when the video ends. The
        // counting function is static for the same reason: the video must count even then.
        a->ShowRewardedVideAdGeneric([menu = handle<Qor_Menu>()] { countRemoveAdsVideo(menu); });
    }
    logError("Ad is Removed...");
}

void Qor_Menu::Check_Remove_Ads() { countRemoveAdsVideo(handle<Qor_Menu>()); }

void Qor_Menu::countRemoveAdsVideo(const Handle<Qor_Menu>& menu) {
    // From 4 the count becomes 5 and reaches the threshold, so ads are removed as well; from 3 it
    // becomes 4 and only the number is stored.
    const int count = Qor_SecretData::Add(counter(kRemoveAdsCount), 1);
    store().transaction([count] {
        store().setInt(kRemoveAdsCount, count);
        if (count < kRemoveAdsDone) return;
        progress().checkAd(1);
        if (admanager* a = ads("removing ads")) a->RemoveAds(true);
    });
    if (count < kRemoveAdsDone) return;
    // The scene is touched only after the transaction has finished, and only if the menu still
    // exists.
    if (Qor_Menu* m = menu.get()) m->showAdsRemoved();
}

// Makes the same three scene changes as firstFrame does for a finished offer, so the open menu
// matches what the next start will show. Change both together.
void Qor_Menu::showAdsRemoved() {
    setActive(need(Game_Menu, "Game_Menu"), true);
    setInteractable(need(ButtonRemoveAd, "ButtonRemoveAd"), false);
    setActive(need(InAppRemove_, "InAppRemove_"), false);
}

void Qor_Menu::Remove_Ads() {
    if (counter(kRemoveAdsCount) >= kRemoveAdsDone) {
        progress().checkAd(1);
    } else if (admanager* a = ads("removing ads")) {
        a->RemoveAds(true);
    }
}

// All vehicles.

void Qor_Menu::UnLockAllPlayer() {
    if (counter(kAllPlayersCount) >= kAllPlayersDone) {
        grantAllVehicles();
        return;
    }
    // The callback is a plain function with no tie to the menu, so the grant can run after the
    // menu is gone. It leaves the counter as it was.
    if (admanager* a = ads("all-vehicles video")) a->ShowRewardedVideAdGeneric(grantAllVehicles);
}

void Qor_Menu::unlockAllPlayers() { grantAllVehicles(); }

// Below a count of 3 nothing happens. From 3 on, the vehicles are granted again and the offer's
// badge and button are retired.
void Qor_Menu::Check_UN_ALL_Players() {
    if (counter(kAllPlayersCount) < kAllPlayersDone) return;
    grantAllVehicles();
    setActive(need(InAppPlAYER, "InAppPlAYER"), false);
    setInteractable(need(ButtonAllPlyaer, "ButtonAllPlyaer"), false);
}

// All levels.

void Qor_Menu::UnLocKAllLevels() {
    if (counter(kAllLevelsCount) >= kAllLevelsDone) {
        progress().Mission(kAllLevelsMission);
        return;
    }
    if (admanager* a = ads("all-levels video")) a->ShowRewardedVideAdGeneric(grantEverythingVideo);
}

void Qor_Menu::Check_un_levels() {
    if (counter(kAllLevelsCount) < kAllLevelsDone) return;
    progress().Mission(kAllLevelsMission);
    setActive(InAppLevels.get(), false);  // the scene may have no levels badge
}

// Everything.

void Qor_Menu::UnLockEverything() {
    if (counter(kAllCount) >= kAllDone) {
        // The outer transaction joins the mission and the vehicles, which would otherwise be
        // written separately.
        store().transaction([] {
            progress().Mission(kAllLevelsMission);
            grantAllVehicles();
        });
        return;
    }
    if (admanager* a = ads("everything video")) a->ShowRewardedVideAdGeneric(grantEverythingVideo);
}

void Qor_Menu::UnLockAll() { grantEverythingVideo(); }

void Qor_Menu::unlock_EveryThing() {
    // The count and the grant it may set off are kept together; otherwise a stop in between could
    // leave 5 counted and nothing granted. CheckAll_ reads the counter just written, so going from
    // 4 to 5 grants within this same call.
    store().transaction([this] {
        store().setInt(kAllCount, Qor_SecretData::Add(counter(kAllCount), 1));
        CheckAll_();
    });
}

void Qor_Menu::CheckAll_() {
    // Each call at 5 or more runs the whole grant again, so the coin balance is set again too.
    if (counter(kAllCount) < kAllDone) return;
    store().transaction([] {
        // Both counters are set, not raised: 3 meets the vehicle threshold and the start-up
        // threshold for levels.
        store().setInt(kAllLevelsCount, 3);
        store().setInt(kAllPlayersCount, 3);
        progress().Mission(kAllLevelsMission);
        grantAllVehicles();
        progress().Coins(kEverythingCoins);  // the balance becomes 5000, nothing is added
    });
}

void Qor_Menu::UnlockEverything() { progress().checkAd(1); }

void Qor_Menu::th_coins() { UnLockAll(); }

// Free coins.

void Qor_Menu::watch_video() {
    // addFreeCoins reads the balance when the callback runs, so coins gained or spent since the
    // video was requested are not lost.
    if (admanager* a = ads("free-coins video")) a->ShowRewardedVideAdGeneric(addFreeCoins);
    playClickSound();
}

void Qor_Menu::coins() { addFreeCoins(); }

// Sound and graphics.

void Qor_Menu::soundOn() {
    // The volume changes before the click is played, so the click comes at the new volume;
    // soundOff keeps the same order.
    runtime().audio().setListenerVolume(1.0F);
    // Each button offers the opposite state, so the off button is the one that shows while sound
    // is on.
    setActive(need(soundOffBtn, "soundOffBtn"), true);
    setActive(need(soundOnBtn, "soundOnBtn"), false);
    runtime().prefs().setString("sound", "on");
    playClickSound();
}

void Qor_Menu::soundOff() {
    runtime().audio().setListenerVolume(0.0F);
    setActive(need(soundOffBtn, "soundOffBtn"), false);
    setActive(need(soundOnBtn, "soundOnBtn"), true);
    runtime().prefs().setString("sound", "off");
    playClickSound();
}

void Qor_Menu::checkSound() {
    KeyValueStore& prefs = runtime().prefs();
    const std::string stored = prefs.getString("sound");
    // A missing key counts as on, and soundOn then stores it. A stored word other than "on" or
    // "off" changes nothing.
    if (!prefs.hasKey("sound") || stored == "on") {
        soundOn();
    } else if (stored == "off") {
        soundOff();
    }
}

// Position 0 mutes, while 1 and 2 both mean on, since the setting has only two states. The
// comparisons are exact, so 0.5 does nothing.
void Qor_Menu::menuSoundSlider(const Handle<Slider>& slider, const char* field) {
    const Slider* s = need(slider, field);
    if (s == nullptr) return;
    const float value = s->value();
    if (value == 0.0F) {
        soundOff();
        logInfo("Value is Zero...");
    } else if (value == 1.0F) {
        soundOn();
        logInfo("Value is One...");
    } else if (value == 2.0F) {
        soundOn();
        logInfo("Value is Two...");
    }
}

void Qor_Menu::gameplay_sound() { menuSoundSlider(Gameplay_Sound, "Gameplay_Sound"); }

void Qor_Menu::main_menu_sound() { menuSoundSlider(Sound, "Sound"); }

void Qor_Menu::Graphics() {
    const Slider* s = need(Graphic, "Graphic");
    if (s == nullptr) return;
    // Changes the running level only. The stored "QualityLevel" stays, so the next activation of
    // Qor_GraphicsVariations applies the stored choice again.
    applyGraphicsSlider(runtime(), s->value());
}

void Qor_Menu::PlaySound() {
    // Without a sound handler the menu opens with no music started and no error logged.
    if (Qor_SoundHandler* handler = Qor_SoundHandler::instance.get()) handler->playGameMenuMusic();
}

void Qor_Menu::playBtnSound() { playClickSound(); }

}  // namespace wh
