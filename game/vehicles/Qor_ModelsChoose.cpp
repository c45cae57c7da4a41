/*
 * Runs the vehicle selection screen: browsing the list, buying or unlocking vehicles, and leaving
 * for gameplay or the previous scene. Current_ is the shared state: browsing moves it, and
 * InitialPlayerInformation then rebuilds models, buttons, price and lock display from it and the
 * store. The unlock paths write to the store first and refresh afterwards, because the refresh
 * reads the locks of the entries after the first back from there. Each frame update() rewrites the
 * offer counter and eases the stat bars, and the camera too while PosDefult is set. Unset scene
 * references are reported and skipped, so the rest of the screen carries on.
 */
#include "game/vehicles/Qor_ModelsChoose.h"

#include <optional>
#include <string>

#include "game/frontend/ControlChoice.h"
#include "game/frontend/GraphicsSlider.h"
#include "game/frontend/Qor_Menu.h"
#include "game/frontend/Qor_SoundHandler.h"
#include "game/frontend/ReadyNextScene.h"
#include "game/frontend/SoundSlider.h"
#include "game/monetisation/OfferCatalogue.h"
#include "game/monetisation/admanager.h"
#include "game/progress/Qor_SecretData.h"
#include "game/vehicles/CameraEasing.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace wh {

namespace {

constexpr const char* kUnlockedPrefix = "UnlockedPlayer";
constexpr const char* kPurchased = "Purchased";
constexpr int kFreeCoins = 100;
// Share of the remaining distance a bar covers per update at time scale 1. A bar going from 0 to
// 0.8 reaches 0.24 after one step and 0.408 after two.
constexpr float kBarRate = 0.3F;
// Half the remaining way per update at time scale 1; from time scale 2 upwards the factor is
// clamped to 1 and the camera arrives in one step.
constexpr float kCameraRate = 0.5F;

Qor_SecretData& progress() { return Qor_SecretData::Instance(); }
// Vehicle keys and the offer counter both go through this store, which lets one transaction cover
// a counted video and the grant it earns.
KeyValueStore& store() { return progress().store(); }
// Asks the stored offer, not the Locked flags in Players, so it can be called before the first
// refresh has read any lock.
bool allPlayersDone() { return OfferCatalogue::kAllVehicles.complete(store()); }

// Built from playerID, not from the list index: id 3 gives "UnlockedPlayer3" wherever that vehicle
// stands in the list, so reordering the list keeps purchases with their vehicles.
std::string unlockKey(int playerID) { return composedKey(kUnlockedPrefix, {playerID}); }

// Callers must test the result: without a facade the ad is logged and skipped while the rest of
// their work goes on.
admanager* ads(const char* what) {
    admanager* a = admanager::instance.get();
    if (a == nullptr) logError(std::string("Qor_ModelsChoose: no ad facade; ") + what + " skipped");
    return a;
}

// Puts the index into the name, as in "Players[2].PlayerObject", so that a report tells which
// vehicle lacks its reference.
std::string entryField(std::size_t index, const char* field) {
    return "Players[" + std::to_string(index) + "]." + field;
}

}  // namespace

// Set by created(), so a screen created later replaces an earlier one here.
Handle<Qor_ModelsChoose> Qor_ModelsChoose::instance;

void Qor_ModelsChoose::operations(OperationList<Qor_ModelsChoose>& op) {
    op("Previous", &Qor_ModelsChoose::Previous);
    op("Next", &Qor_ModelsChoose::Next);
    op("buyPlayer", &Qor_ModelsChoose::buyPlayer);
    op("InitialPlayerInformation", &Qor_ModelsChoose::InitialPlayerInformation);
    op("PurchaseThoughVideoAd", &Qor_ModelsChoose::PurchaseThoughVideoAd);
    op("PlayLevel", &Qor_ModelsChoose::PlayLevel);
    op("BackBtn", &Qor_ModelsChoose::BackBtn);
    op("BackScene", &Qor_ModelsChoose::BackScene);
    op("cutmizationActive", &Qor_ModelsChoose::cutmizationActive);
    op("UnLockAllPlayer", &Qor_ModelsChoose::UnLockAllPlayer);
    op("UnlockPlayersRewardedAd", &Qor_ModelsChoose::UnlockPlayersRewardedAd);
    op("UnlockPlayerRewardGranted", &Qor_ModelsChoose::UnlockPlayerRewardGranted);
    op("Check_UN_ALL_Players", &Qor_ModelsChoose::Check_UN_ALL_Players);
    op("unlockAllPlayers", &Qor_ModelsChoose::unlockAllPlayers);
    op("watch_video", &Qor_ModelsChoose::watch_video);
    op("ShowInterstirial", &Qor_ModelsChoose::ShowInterstirial);
    op("StartMusic", &Qor_ModelsChoose::StartMusic);
    op("Controller", &Qor_ModelsChoose::Controller);
    op("gameplay_sound", &Qor_ModelsChoose::gameplay_sound);
    op("main_menu_sound", &Qor_ModelsChoose::main_menu_sound);
    op("Graphics", &Qor_ModelsChoose::Graphics);
}

// Gives the entry at Current_, or nullptr after logging which action was dropped. The pointer
// leads into Players itself, so changes such as clearing Locked stay in the list, and it must not
// be kept across a resize of that list.
PlayerAttributes* Qor_ModelsChoose::shownPlayer(const char* action) {
    if (Current_ >= 0 && static_cast<std::size_t>(Current_) < Players.size()) {
        return &Players[static_cast<std::size_t>(Current_)];
    }
    logError("Qor_ModelsChoose on " + object().path() + ": Current_ " + std::to_string(Current_) +
             " is outside the vehicle list (" + std::to_string(Players.size()) + " vehicles); " + action + " skipped");
    return nullptr;
}

// Engine moments.

void Qor_ModelsChoose::created() { instance = handle<Qor_ModelsChoose>(); }

void Qor_ModelsChoose::activated() { copyMenuSliders(); }

// Without a menu instance the sliders keep the positions they already have. With one, each pair is
// handled separately, so one unset slider does not stop the others from being copied.
void Qor_ModelsChoose::copyMenuSliders() {
    const Qor_Menu* menu = Qor_Menu::instance.get();
    if (menu == nullptr) return;
    struct Pair {
        const Handle<Slider>& mine;
        const char* field;
        const Handle<Slider>& menus;
    };
    const Pair pairs[] = {{Gameplay_Sound, "Gameplay_Sound", menu->Gameplay_Sound},
                          {Sound, "Sound", menu->Sound},
                          {Graphices, "Graphices", menu->Graphic}};
    for (const Pair& p : pairs) {
        const Slider* from = p.menus.get();
        Slider* to = need(p.mine, p.field);
        // Only the position is copied: the menu has already applied the setting.
        if (from != nullptr && to != nullptr) to->setValueWithoutNotify(from->value());
    }
}

// Prepares the screen before its first refresh. When the all-vehicles offer is already complete,
// its panel is closed and its button disabled; the refresh later changes whether the offer is
// drawn but never its interactable flag, so the two do not conflict.
void Qor_ModelsChoose::firstFrame() {
    if (allPlayersDone()) {
        missing_.setActive(*this, PlayerUNiappsPanel, "PlayerUNiappsPanel", false);
        if (Image* offer = need(Selection_UI.unlockAllPlayersBtn, "Selection_UI.unlockAllPlayersBtn")) {
            if (Button* b = offer->object().find<Button>()) {
                b->interactable = false;
            } else {
                missing_.report(*this, "Selection_UI.unlockAllPlayersBtn", "has no button on its object");
            }
        }
        if (SceneObject* o = Player_Obj.get()) o->setActive(true);  // may be unset
    }
    runtime().analytics().logEvent("player selection");
    // Falls back to choice 0 when no control choice has been stored.
    Controller(runtime().prefs().getInt("Ok", 0));
    // The easing factor is time scale times rate, so a scale of 0 left by a paused game would
    // freeze the bars and the camera here.
    runtime().time().setTimeScale(1.0F);
    runtime().audio().setListenerPaused(false);
    InitialPlayerInformation();
    if (admanager* a = ads("top banner")) a->showBannerAdTopCentre();
}

// The counter is read from the store every frame, so a newly counted video shows up without a call
// to InitialPlayerInformation.
void Qor_ModelsChoose::update() {
    if (Label* counter = need(CurrenAdPlayerText, "CurrenAdPlayerText")) {
        counter->text = std::to_string(OfferCatalogue::kAllVehicles.count(store()));
    }
    easeBars();
    // While PosDefult is false this method leaves the camera alone, so other code can move it
    // without being pulled back each frame.
    if (PosDefult) {
        // Both references are looked up before either is tested, so if both are unset both get
        // reported.
        SceneObject* camera = need(mainCamera, "mainCamera");
        SceneObject* pose = need(camStartPos, "camStartPos");
        if (camera != nullptr && pose != nullptr) {
            easeTowards(camera->transform(), pose->transform(),
                        easingFactor(runtime().time().timeScale(), kCameraRate));
        }
    }
}

// Moves each bar a step towards the shown vehicle's stat. Browsing only changes Current_; the bars
// then glide from wherever they stand, even if the previous glide was unfinished.
void Qor_ModelsChoose::easeBars() {
    if (Current_ < 0 || static_cast<std::size_t>(Current_) >= Players.size()) {
        // Once, not every frame.
        missing_.report(*this, "Current_",
                        std::to_string(Current_) + " is outside the vehicle list (" + std::to_string(Players.size()) +
                            " vehicles); the bars stand still");
        return;
    }
    missing_.forget("Current_");
    const PlayerAttributes& shown = Players[static_cast<std::size_t>(Current_)];
    const float k = easingFactor(runtime().time().timeScale(), kBarRate);
    struct Bar {
        const Handle<Image>& image;
        const char* field;
        int stat;
    };
    const Bar bars[] = {{Selection_UI.Speed_Bar, "Selection_UI.Speed_Bar", shown.Speed},
                        {Selection_UI.Handling_Bar, "Selection_UI.Handling_Bar", shown.Health},
                        {Selection_UI.Acceleration_Bar, "Selection_UI.Acceleration_Bar", shown.Acceleration}};
    for (const Bar& b : bars) {
        if (Image* image = need(b.image, b.field)) {
            // The cast comes before the division because integer division would turn every stat
            // below 100 into 0; a Speed of 80 must become a fill of 0.8.
            image->setFillAmount(easeValue(image->fillAmount(), static_cast<float>(b.stat) / 100.0F, k));
        }
    }
}

// Browsing and buying.

void Qor_ModelsChoose::Previous() {
    // The browse buttons hide at the ends; a call past an end is refused, not wrapped.
    if (Current_ - 1 < 0 || static_cast<std::size_t>(Current_ - 1) >= Players.size()) {
        logError("Qor_ModelsChoose on " + object().path() + ": Previous from vehicle " + std::to_string(Current_) +
                 " would leave the vehicle list (" + std::to_string(Players.size()) + " vehicles); nothing changes");
        return;
    }
    // The index moves first because the refresh takes the vehicle to show from Current_.
    --Current_;
    InitialPlayerInformation();
    playClickSound();
}

void Qor_ModelsChoose::Next() {
    // With five vehicles, 3 may step to 4, but 4 is refused because 5 is not below the size. From
    // -1 the unsigned sum wraps to 0, so Next can bring the screen back to the first vehicle if
    // the list is not empty.
    if (Current_ + 1 < 0 || static_cast<std::size_t>(Current_) + 1 >= Players.size()) {
        logError("Qor_ModelsChoose on " + object().path() + ": Next from vehicle " + std::to_string(Current_) +
                 " would leave the vehicle list (" + std::to_string(Players.size()) + " vehicles); nothing changes");
        return;
    }
    ++Current_;
    InitialPlayerInformation();
    playClickSound();
}

// The one place that brings the screen in line with Current_ and the store; call it after changing
// either. The order matters: the buy buttons are first chosen by currency, then the locks are
// re-read, and the lock state finally hides what an unlocked vehicle does not need.
void Qor_ModelsChoose::InitialPlayerInformation() {
    PlayerAttributes* shown = shownPlayer("the refresh");
    if (shown == nullptr) return;
    const auto current = static_cast<std::size_t>(Current_);
    Selection_Elements& ui = Selection_UI;

    // The shown model is activated last, so its look component is the one the garage works on.
    for (std::size_t j = 0; j < Players.size(); ++j) {
        // Skipping the shown entry keeps a refresh of the same vehicle from switching its model
        // off and on again.
        if (j == current) continue;
        missing_.setActive(*this, Players[j].PlayerObject, entryField(j, "PlayerObject"), false);
    }
    missing_.setActive(*this, shown->PlayerObject, entryField(current, "PlayerObject"), true);

    auto showButton = [this](const Handle<Button>& button, const char* field, bool on) {
        if (Button* b = need(button, field)) b->object().setActive(on);
    };
    const bool coins = shown->UnlockThroughCoins;
    // Coins win when both flags are set, the same order buyPlayer tests them in, so the button
    // shown matches the currency charged. With neither flag set, both buy buttons are hidden.
    const bool gems = !coins && shown->UnlockThroughGems;
    showButton(ui.BuyButton, "Selection_UI.BuyButton", coins);
    showButton(ui.buywithGems, "Selection_UI.buywithGems", gems);

    if (Label* price = need(ui.playerPrice, "Selection_UI.playerPrice"))
        price->text = std::to_string(shown->CoinsPrice);
    if (Label* name = need(ui.playerName, "Selection_UI.playerName")) name->text = shown->playerStats;

    // The first vehicle keeps its authored lock whatever the store says; the
    // others follow the store both ways, so a vehicle unlocked elsewhere (the
    // menu's or the panel's grants) shows unlocked even if authored locked.
    for (std::size_t j = 1; j < Players.size(); ++j) {
        // Anything but the exact text "Purchased" counts as locked, including a value that is
        // empty.
        Players[j].Locked = store().getString(unlockKey(Players[j].playerID)) != kPurchased;
    }

    // Taken after the loop above, so that an unlock stored just before this call is already seen.
    const bool locked = shown->Locked;
    showButton(ui.PlayBtn, "Selection_UI.PlayBtn", !locked);
    // Overrides the choice made by currency above: an unlocked vehicle offers play, not purchase.
    if (!locked) {
        showButton(ui.BuyButton, "Selection_UI.BuyButton", false);
    }
    if (Image* offer = need(ui.unlockAllPlayersBtn, "Selection_UI.unlockAllPlayersBtn")) {
        offer->drawn = locked;
        SceneObject& offerObject = offer->object();
        // The child count is tested first so that an offer without children is reported instead of
        // being asked for child 0.
        if (SceneObject* badge = offerObject.childCount() > 0 ? offerObject.child(0) : nullptr) {
            badge->setActive(locked);
        } else {
            missing_.report(*this, "Selection_UI.unlockAllPlayersBtn", "has no child to show; skipped");
        }
    }
    if (!locked) showButton(ui.buywithGems, "Selection_UI.buywithGems", false);
    missing_.setActive(*this, ui.priceObject, "Selection_UI.priceObject", locked);
    // With ifCustomization off, the button is left exactly as it was, not hidden.
    if (ifCustomization) missing_.setActive(*this, ui.customizedButton, "Selection_UI.customizedButton", !locked);

    // Hides the browse button that would leave the list: in a list of five, index 0 hides Prev and
    // index 4 hides Next. A single vehicle hides both.
    missing_.setActive(*this, ui.PrevBtn, "Selection_UI.PrevBtn", current != 0);
    missing_.setActive(*this, ui.NextBtn, "Selection_UI.NextBtn", current + 1 != Players.size());
}

// Shared last step of the single-vehicle unlocks. An empty pay function means nothing is charged
// and only the unlock key is written; checking the balance is the caller's task.
void Qor_ModelsChoose::unlockShown(PlayerAttributes& shown, const std::function<void()>& pay) {
    // The price and the vehicle it buys commit as one: a run stopped at any
    // moment keeps both or neither.
    store().transaction([&] {
        if (pay) pay();
        store().setString(unlockKey(shown.playerID), kPurchased);
    });
    // The refresh does not re-read the first entry's lock, so without this line buying that
    // vehicle would leave it shown as locked.
    shown.Locked = false;
    InitialPlayerInformation();
    playClickSound();
}

// Charges the shown vehicle's price in its own currency, coins being tested before gems. A vehicle
// with neither flag is left unchanged.
void Qor_ModelsChoose::buyPlayer() {
    PlayerAttributes* shown = shownPlayer("buying");
    if (shown == nullptr) return;
    // The price is subtracted by adding its negative, so a price of -50 would raise a balance of
    // 200 to 250. A price of 0 is allowed.
    if (shown->CoinsPrice < 0) {
        logError("Qor_ModelsChoose on " + object().path() + ": vehicle " + std::to_string(shown->playerID) +
                 " has a negative price (" + std::to_string(shown->CoinsPrice) + "); it cannot be bought");
        return;
    }
    Qor_SecretData& p = progress();
    if (shown->UnlockThroughCoins) {
        const int coins = p.Coins();
        // A balance equal to the price is enough: 500 coins buy a vehicle costing 500 and leave 0.
        if (coins < shown->CoinsPrice) {
            missing_.setActive(*this, Infu_Cash, "Infu_Cash", true);
            return;
        }
        unlockShown(*shown, [&] { p.Coins(Qor_SecretData::Add(coins, -shown->CoinsPrice)); });
        // Closes the panel that an earlier attempt with too few coins may have left open.
        missing_.setActive(*this, Infu_Cash, "Infu_Cash", false);
    } else if (shown->UnlockThroughGems) {
        const int gems = p.Gems();
        if (gems < shown->CoinsPrice) return;
        unlockShown(*shown, [&] { p.Gems(Qor_SecretData::Add(gems, -shown->CoinsPrice)); });
    }
}

// Passes no pay function, so the unlock costs neither coins nor gems. It starts no video itself;
// it is only the grant.
void Qor_ModelsChoose::PurchaseThoughVideoAd() {
    PlayerAttributes* shown = shownPlayer("the unlock");
    if (shown == nullptr) return;
    unlockShown(*shown);
}

// Leaving.

void Qor_ModelsChoose::PlayLevel() {
    // Gameplay indexes its vehicle list with the stored selection, so an index
    // outside the list is never stored.
    if (shownPlayer("play") == nullptr) return;
    playClickSound();
    // Stores the list index, not playerID, and does so before the routine starts to load the next
    // scene.
    progress().finalPlayer(Current_);
    missing_.setActive(*this, Selection_UI.LoadingScreen, "Selection_UI.LoadingScreen", true);
    startRoutine(LevelStart());
}

// Runs as a routine, so the loading screen opened by PlayLevel stays up during the wait and the
// load. The scene name is published in ReadyNextScene before loading begins.
Routine Qor_ModelsChoose::LevelStart() {
    hideEveryPlayerObject();
    co_await waitSeconds(TimetoSwitch);
    const std::string name = sceneName(NextScene);
    ReadyNextScene::NAME_Of_Scene = name;
    async = runtime().scenes().loadSceneAsync(name);
    co_await untilLoaded(async);
    if (async && async->failed()) {
        // Still here: give the player the screen back rather than a loading panel forever.
        logError("Qor_ModelsChoose: the scene \"" + name + "\" could not be loaded; staying on vehicle selection");
        missing_.setActive(*this, Selection_UI.LoadingScreen, "Selection_UI.LoadingScreen", false);
        // Every model was hidden at the start of the routine; the refresh brings the shown one
        // back.
        InitialPlayerInformation();
    }
}

void Qor_ModelsChoose::BackBtn() {
    playClickSound();
    hideEveryPlayerObject();
    missing_.setActive(*this, Selection_UI.LoadingScreen, "Selection_UI.LoadingScreen", true);
    if (admanager* a = ads("interstitial")) a->ShowGenericVideoAd();
    // The wait is handed to callAfter, which is given the same name that operations() registers,
    // so a rename has to change both.
    callAfter("BackScene", TimetoSwitch);
}

void Qor_ModelsChoose::BackScene() {
    const std::string name = sceneName(PreviousScene);
    const auto load = runtime().scenes().loadSceneAsync(name);
    if (load && load->failed()) {
        logError("Qor_ModelsChoose: the scene \"" + name + "\" could not be loaded; staying on vehicle selection");
        missing_.setActive(*this, Selection_UI.LoadingScreen, "Selection_UI.LoadingScreen", false);
        // Undoes the hiding done in BackBtn, because Current_ still names the vehicle that was
        // shown.
        InitialPlayerInformation();
    }
}

// Leaves Current_ and the locks untouched, so one InitialPlayerInformation call can restore the
// view if the scene change fails.
void Qor_ModelsChoose::hideEveryPlayerObject() {
    for (std::size_t j = 0; j < Players.size(); ++j) {
        missing_.setActive(*this, Players[j].PlayerObject, entryField(j, "PlayerObject"), false);
    }
}

void Qor_ModelsChoose::cutmizationActive() {
    playClickSound();
    DoCustmiz.fire();
}

// Unlock all vehicles.

void Qor_ModelsChoose::UnLockAllPlayer() {
    if (allPlayersDone()) {
        OfferCatalogue::grantAllVehicles();
        InitialPlayerInformation();
        return;
    }
    if (admanager* a = ads("all-vehicles video")) {
        // The callback holds a handle, not this, because the screen may be gone by the time the
        // video ends. The step is counted in the store either way.
        a->ShowRewardedVideAdGeneric([screen = handle<Qor_ModelsChoose>()] { countUnlockAllVideo(screen); });
    }
}

void Qor_ModelsChoose::UnlockPlayersRewardedAd() { UnlockPlayerRewardGranted(); }

// Counts one step without showing a video, so each call moves the offer forward by one.
void Qor_ModelsChoose::UnlockPlayerRewardGranted() { countUnlockAllVideo(handle<Qor_ModelsChoose>()); }

// Needs no living screen: the count and the grant go to the store, and the handle is used only to
// refresh the display.
void Qor_ModelsChoose::countUnlockAllVideo(const Handle<Qor_ModelsChoose>& screen) {
    bool complete = false;
    // Step and grant share a transaction, so a stop in between cannot leave a full count without
    // its vehicles. If completeAt were 3, the first two calls would only count and the third would
    // also grant.
    store().transaction([&complete] {
        complete = OfferCatalogue::kAllVehicles.addStep(store()) >= OfferCatalogue::kAllVehicles.completeAt;
        if (complete) OfferCatalogue::grantAllVehicles();
    });
    // Before the goal is reached only the counter has changed, and update() shows that by itself.
    if (!complete) return;
    if (Qor_ModelsChoose* s = screen.get()) {
        s->showAllUnlocked(true);
        // The shown vehicle's lock opens at once, not at the screen's next start.
        s->InitialPlayerInformation();
    }
}

// Writes the grant again if the offer is complete, without adding a step. UI_Data keeps its
// present state, unlike after a completing video.
void Qor_ModelsChoose::Check_UN_ALL_Players() {
    if (!allPlayersDone()) return;
    OfferCatalogue::grantAllVehicles();
    showAllUnlocked(false);
    InitialPlayerInformation();
}

// Changes only the offer's panel and button, not the vehicle locks, so callers follow it with
// InitialPlayerInformation.
void Qor_ModelsChoose::showAllUnlocked(bool showSelectionUi) {
    missing_.setActive(*this, PlayerUNiappsPanel, "PlayerUNiappsPanel", false);
    if (showSelectionUi) missing_.setActive(*this, UI_Data, "UI_Data", true);
    if (SceneObject* o = Player_Obj.get()) o->setActive(true);  // may be unset
    if (Image* offer = need(Selection_UI.unlockAllPlayersBtn, "Selection_UI.unlockAllPlayersBtn")) {
        if (Button* b = offer->object().find<Button>()) {
            b->interactable = false;
        } else {
            missing_.report(*this, "Selection_UI.unlockAllPlayersBtn", "has no button on its object");
        }
    }
}

// Unlocks the vehicles in this screen's own list and adds no step to the video offer. The first
// entry's key is written as well, though the refresh keeps using that entry's own Locked flag.
void Qor_ModelsChoose::unlockAllPlayers() {
    store().transaction([this] {
        for (const PlayerAttributes& p : Players) store().setString(unlockKey(p.playerID), kPurchased);
    });
    InitialPlayerInformation();
}

// Others.

void Qor_ModelsChoose::watch_video() { progress().Coins(Qor_SecretData::Add(progress().Coins(), kFreeCoins)); }

void Qor_ModelsChoose::ShowInterstirial() {
    if (admanager* a = ads("interstitial")) a->ShowGenericVideoAd();
}

// Only plays the click sound; no music is started here.
void Qor_ModelsChoose::StartMusic() { playClickSound(); }

void Qor_ModelsChoose::Controller(int x) { applyControlChoice(runtime(), x); }

// These sliders only set the listener volume; the stored sound setting
// belongs to the main menu.
void Qor_ModelsChoose::gameplay_sound() {
    const Slider* s = need(Gameplay_Sound, "Gameplay_Sound");
    if (s == nullptr) return;
    // Some slider values may yield no volume; then neither the listener volume nor the log is
    // touched.
    const std::optional<float> volume = sliderVolume(s->value());
    if (!volume) return;
    // This slider's bottom notch only clicks; it never silences.
    if (*volume == 0.0F) {
        playClickSound();
    } else {
        runtime().audio().setListenerVolume(*volume);
    }
    logInfo(sliderLine(s->value()));
}

void Qor_ModelsChoose::main_menu_sound() {
    const Slider* s = need(Sound, "Sound");
    if (s == nullptr) return;
    const std::optional<float> volume = sliderVolume(s->value());
    if (!volume) return;
    // Unlike gameplay_sound, a volume of 0 is passed on here, so this slider can silence the
    // listener.
    runtime().audio().setListenerVolume(*volume);
    logInfo(sliderLine(s->value()));
}

// The same rule as the other screens' graphics sliders: 0, 1, 2 select
// quality levels 1, 2, 3; nothing is stored.
void Qor_ModelsChoose::Graphics() {
    const Slider* s = need(Graphices, "Graphices");
    if (s == nullptr) return;
    applyGraphicsSlider(runtime(), s->value());
}

}  // namespace wh
