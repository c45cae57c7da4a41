/*
 * Runs the main menu by turning button operations into calls on the scene loader, the ad facade,
 * the offer catalogue, the audio and the preferences. At the first frame it applies the finished
 * offers and stored settings, closes the panels and asks for music and the banner. The four offers
 * keep their progress as counts in the store of Qor_SecretData: rewarded videos and check
 * operations change or read those counts, and update copies them into the labels every frame.
 * Scene references go through refs_ or a null check, so a missing one skips its step and the rest
 * of the method continues.
 */
#include "game/frontend/Qor_Menu.h"

#include <optional>
#include <string>

#include "game/frontend/ControlChoice.h"
#include "game/frontend/GraphicsSlider.h"
#include "game/frontend/Qor_SoundHandler.h"
#include "game/frontend/SoundSlider.h"
#include "game/monetisation/OfferCatalogue.h"
#include "game/monetisation/admanager.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace wh {

namespace {

constexpr int kFreeCoins = 100;

Qor_SecretData& progress() { return Qor_SecretData::Instance(); }
KeyValueStore& store() { return progress().store(); }

// Looks the facade up at each call, so callers must test the result; what names the skipped step
// in the log.
admanager* ads(const char* what) {
    admanager* a = admanager::instance.get();
    if (a == nullptr) logError(std::string("Qor_Menu: no ad facade; ") + what + " skipped");
    return a;
}

// A free function that needs no menu, so watch_video can hand it over as the reward action and it
// still works after the menu is destroyed.
void addFreeCoins() { progress().Coins(Qor_SecretData::Add(progress().Coins(), kFreeCoins)); }

// The levels badge may be unset in the scene.
void hideIfSet(const Handle<SceneObject>& badge) {
    // Goes round refs_ on purpose: an unset badge is allowed here and must not be logged as a
    // fault.
    if (SceneObject* o = badge.get()) o->setActive(false);
}

}  // namespace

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

// This template is defined here and not in the header, so only this source file can use it with
// new types.
template <class T>
T* Qor_Menu::need(const Handle<T>& ref, const char* field) {
    return refs_.need(*this, ref, field);
}

// Set in created so that it is in place before this menu's firstFrame. It is a handle, so get()
// gives null once the menu is destroyed, where a raw pointer would dangle.
void Qor_Menu::created() { instance = handle<Qor_Menu>(); }

void Qor_Menu::firstFrame() {
    // The ad facade forgets its remove-ads flag at every launch, so a finished
    // offer is applied again here, before the banner is asked for.
    if (OfferCatalogue::kRemoveAds.complete(store())) {
        refs_.setActive(*this, InAppRemove_, "InAppRemove_", false);
        refs_.setInteractable(*this, ButtonRemoveAd, "ButtonRemoveAd", false);
        refs_.setActive(*this, Game_Menu, "Game_Menu", true);
        if (admanager* a = ads("removing ads at start")) a->RemoveAds(true);
    } else {
        refs_.setInteractable(*this, ButtonRemoveAd, "ButtonRemoveAd", true);
    }
    // Compares the count with a start-up threshold of its own, not with complete(), which
    // Check_un_levels uses; the two limits are separate values to keep in mind when either
    // changes.
    if (OfferCatalogue::kAllLevels.count(store()) >= OfferCatalogue::kMenuLevelsCompleteAtStart) {
        refs_.setActive(*this, Game_Menu, "Game_Menu", true);
        hideIfSet(InAppLevels);
        refs_.setInteractable(*this, ButtonAllPlyaer, "ButtonAllPlyaer", false);
    }
    // Without a stored choice this passes 0, which applyControlChoice ignores, so the controls
    // stay as they are and nothing is stored.
    Controller(runtime().prefs().getInt("Ok", 0));
    runtime().time().setTimeScale(1.0F);
    refs_.setActive(*this, SettingDialogue, "SettingDialogue", false);
    refs_.setActive(*this, ExitDialogue, "ExitDialogue", false);
    refs_.setActive(*this, Shop, "Shop", false);
    refs_.setActive(*this, LoadingScreen, "LoadingScreen", false);
    // The stored sound choice sets the listener volume before PlaySound asks for the menu music,
    // so music started here does not play at the wrong volume first.
    checkSound();
    PlaySound();
    if (admanager* a = ads("top banner")) a->showBannerAdTopCentre();
}

void Qor_Menu::update() {
    // The back key exists only on Android; the desktop build never reports it.
    Os& os = runtime().os();
    if (os.platform() == PlatformKind::Android && os.backKeyHeld())
        refs_.setActive(*this, ExitDialogue, "ExitDialogue", true);
    // Checked every frame, so the offer's object and button change soon after the count is
    // complete, whichever operation or video raised it.
    if (OfferCatalogue::kEverything.complete(store())) {
        refs_.setActive(*this, InAppall, "InAppall", false);
        refs_.setInteractable(*this, ButtonAllPlyaer, "ButtonAllPlyaer", false);
    }
    // Holds references to members and catalogue offers, not copies; that is sound because the
    // array lives only for this call.
    struct Shown {
        const Handle<Label>& label;
        const char* field;
        const Offer& offer;
    };
    const Shown shown[] = {{Remove_Text, "Remove_Text", OfferCatalogue::kRemoveAds},
                           {Plyers_Text, "Plyers_Text", OfferCatalogue::kAllVehicles},
                           {levels_Text, "levels_Text", OfferCatalogue::kAllLevels},
                           {All_Text, "All_Text", OfferCatalogue::kEverything}};
    // The text is rebuilt from the store each frame, so code that changes a count does not have to
    // refresh a label.
    for (const Shown& s : shown) refs_.setText(*this, s.label, s.field, std::to_string(s.offer.count(store())));
}

// Play.

void Qor_Menu::PlayBtn() {
    playClickSound();
    refs_.setActive(*this, LoadingScreen, "LoadingScreen", true);
    runtime().analytics().logEvent("PlayBtn");
    // Wait is named by a string, so renaming it means changing this text and its entry in
    // operations. The delay, 2 seconds unless the scene data sets another, keeps the loading panel
    // up before the load begins.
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
    // The parameter comes from scene data and may be null, so it is tested before use; the click
    // has sounded by then either way.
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
        // The action captures a handle instead of this, because the video may finish after the
        // menu is destroyed.
        a->ShowRewardedVideAdGeneric([menu = handle<Qor_Menu>()] { countRemoveAdsVideo(menu); });
    }
    logError("Ad is Removed...");
}

void Qor_Menu::Check_Remove_Ads() { countRemoveAdsVideo(handle<Qor_Menu>()); }

void Qor_Menu::countRemoveAdsVideo(const Handle<Qor_Menu>& menu) {
    bool complete = false;
    // The step and the grant share one transaction, so the count that completes the offer is
    // stored together with what it earns. The menu's controls are left until after it, since they
    // are not stored data.
    store().transaction([&complete] {
        // The test is >= and not ==, so a step counted beyond completeAt grants again instead of
        // missing the target.
        complete = OfferCatalogue::kRemoveAds.addStep(store()) >= OfferCatalogue::kRemoveAds.completeAt;
        if (complete) OfferCatalogue::grantRemoveAds();
    });
    if (!complete) return;
    // The grant above is already done here; a destroyed menu only loses the change to its
    // controls.
    if (Qor_Menu* m = menu.get()) m->showAdsRemoved();
}

void Qor_Menu::showAdsRemoved() {
    refs_.setActive(*this, Game_Menu, "Game_Menu", true);
    refs_.setInteractable(*this, ButtonRemoveAd, "ButtonRemoveAd", false);
    refs_.setActive(*this, InAppRemove_, "InAppRemove_", false);
}

void Qor_Menu::Remove_Ads() {
    if (OfferCatalogue::kRemoveAds.complete(store())) {
        progress().checkAd(1);
    } else if (admanager* a = ads("removing ads")) {
        a->RemoveAds(true);
    }
}

// All vehicles.

void Qor_Menu::UnLockAllPlayer() {
    // A finished offer is granted at once without another video; otherwise the same grant is
    // passed as the video's reward action. It takes no menu, so it does not depend on this
    // object's life.
    if (OfferCatalogue::kAllVehicles.complete(store())) {
        OfferCatalogue::grantAllVehicles();
        return;
    }
    if (admanager* a = ads("all-vehicles video")) a->ShowRewardedVideAdGeneric(OfferCatalogue::grantAllVehicles);
}

void Qor_Menu::unlockAllPlayers() { OfferCatalogue::grantAllVehicles(); }

void Qor_Menu::Check_UN_ALL_Players() {
    // Does nothing until the count is complete, so it can be called at any time; the grant comes
    // first, then the offer's object is hidden and its button disabled.
    if (!OfferCatalogue::kAllVehicles.complete(store())) return;
    OfferCatalogue::grantAllVehicles();
    refs_.setActive(*this, InAppPlAYER, "InAppPlAYER", false);
    refs_.setInteractable(*this, ButtonAllPlyaer, "ButtonAllPlyaer", false);
}

// All levels.

void Qor_Menu::UnLocKAllLevels() {
    if (OfferCatalogue::kAllLevels.complete(store())) {
        OfferCatalogue::grantMenuLevels();
        return;
    }
    if (admanager* a = ads("all-levels video")) a->ShowRewardedVideAdGeneric(OfferCatalogue::grantEverythingVideo);
}

void Qor_Menu::Check_un_levels() {
    if (!OfferCatalogue::kAllLevels.complete(store())) return;
    OfferCatalogue::grantMenuLevels();
    hideIfSet(InAppLevels);
}

// Everything.

void Qor_Menu::UnLockEverything() {
    if (OfferCatalogue::kEverything.complete(store())) {
        OfferCatalogue::grantMenuEverything();
        return;
    }
    if (admanager* a = ads("everything video")) a->ShowRewardedVideAdGeneric(OfferCatalogue::grantEverythingVideo);
}

void Qor_Menu::UnLockAll() { OfferCatalogue::grantEverythingVideo(); }

void Qor_Menu::unlock_EveryThing() {
    // CheckAll_ runs after the step and inside the same transaction, so it sees the new count and
    // the step that completes the offer also triggers its grant.
    store().transaction([this] {
        OfferCatalogue::kEverything.addStep(store());
        CheckAll_();
    });
}

void Qor_Menu::CheckAll_() {
    if (OfferCatalogue::kEverything.complete(store())) OfferCatalogue::grantEverythingCheck();
}

void Qor_Menu::UnlockEverything() { progress().checkAd(1); }

void Qor_Menu::th_coins() { UnLockAll(); }

// Free coins.

void Qor_Menu::watch_video() {
    if (admanager* a = ads("free-coins video")) a->ShowRewardedVideAdGeneric(addFreeCoins);
    playClickSound();
}

void Qor_Menu::coins() { addFreeCoins(); }

// Sound and graphics.

void Qor_Menu::soundOn() {
    runtime().audio().setListenerVolume(1.0F);
    // The two objects are actions, not states: while sound is on, the button that turns it off is
    // shown, and soundOff swaps them back.
    refs_.setActive(*this, soundOffBtn, "soundOffBtn", true);
    refs_.setActive(*this, soundOnBtn, "soundOnBtn", false);
    runtime().prefs().setString("sound", "on");
    playClickSound();
}

void Qor_Menu::soundOff() {
    runtime().audio().setListenerVolume(0.0F);
    refs_.setActive(*this, soundOffBtn, "soundOffBtn", false);
    refs_.setActive(*this, soundOnBtn, "soundOnBtn", true);
    runtime().prefs().setString("sound", "off");
    playClickSound();
}

void Qor_Menu::checkSound() {
    KeyValueStore& prefs = runtime().prefs();
    const std::string stored = prefs.getString("sound");
    // A missing key counts as on, and soundOn then stores "on". A stored text other than "on" or
    // "off" matches neither branch and leaves volume, buttons and preference unchanged.
    if (!prefs.hasKey("sound") || stored == "on") {
        soundOn();
    } else if (stored == "off") {
        soundOff();
    }
}

void Qor_Menu::menuSoundSlider(const Handle<Slider>& slider, const char* field) {
    const Slider* s = need(slider, field);
    if (s == nullptr) return;
    const std::optional<float> volume = sliderVolume(s->value());
    // No volume for this slider value means no change and no log line.
    if (!volume) return;
    // The slider works as a switch: volume 0 calls soundOff, and any other volume calls soundOn,
    // which sets the listener to 1.0 and not to the slider's own volume. Both also store the
    // choice, so checkSound restores it at the next start.
    if (*volume == 0.0F) {
        soundOff();
    } else {
        soundOn();
    }
    logInfo(sliderLine(s->value()));
}

void Qor_Menu::gameplay_sound() { menuSoundSlider(Gameplay_Sound, "Gameplay_Sound"); }

void Qor_Menu::main_menu_sound() { menuSoundSlider(Sound, "Sound"); }

void Qor_Menu::Graphics() {
    const Slider* s = need(Graphic, "Graphic");
    if (s == nullptr) return;
    applyGraphicsSlider(runtime(), s->value());
}

void Qor_Menu::PlaySound() {
    // Unlike the references checked through refs_, a missing sound handler is passed over without
    // a log line; the menu then goes without this music request.
    if (Qor_SoundHandler* handler = Qor_SoundHandler::instance.get()) handler->playGameMenuMusic();
}

void Qor_Menu::playBtnSound() { playClickSound(); }

}  // namespace wh
