/*
 * Drives the level selection screen from mode choice to scene load. Start-up hides the grids,
 * wires their buttons, shows the mode panel and sets the lock states from stored progress. A mode
 * choice then opens a grid or starts a fixed mission; a level click records its zero-based mission
 * in the shared progress data, raises the loading screen and loads a scene after TimetoSwitch
 * seconds. A parallel path counts rewarded videos toward unlocking the levels, commits counts and
 * grant in store transactions, and refreshes the locks if the screen is still open.
 */
#include "game/levels/Qor_LevelSelection.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "game/frontend/Qor_SoundHandler.h"
#include "game/monetisation/OfferCatalogue.h"
#include "game/monetisation/admanager.h"
#include "game/progress/PlayMode.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace wh {

Handle<Qor_LevelSelection> Qor_LevelSelection::instance;

// callAfter is given four of these names as text: LoadNextScene, FlyingMode, time and
// HideUnlockedNotice. Keep the spelling here and at those calls in step when renaming a method.
void Qor_LevelSelection::operations(OperationList<Qor_LevelSelection>& op) {
    op("CacheButtons", &Qor_LevelSelection::CacheButtons);
    op("LevelsInit", &Qor_LevelSelection::LevelsInit);
    op("checkMode", &Qor_LevelSelection::checkMode);
    op("playMode", &Qor_LevelSelection::playMode);
    op("PlayLevel", &Qor_LevelSelection::PlayLevel);
    op("LoadNextScene", &Qor_LevelSelection::LoadNextScene);
    op("PlayFlyingMode", &Qor_LevelSelection::PlayFlyingMode);
    op("FlyingMode", &Qor_LevelSelection::FlyingMode);
    op("BackBtn", &Qor_LevelSelection::BackBtn);
    op("time", &Qor_LevelSelection::time);
    op("unlockMode", &Qor_LevelSelection::unlockMode);
    op("UnLocKAllLevels", &Qor_LevelSelection::UnLocKAllLevels);
    op("unlockLevel", &Qor_LevelSelection::unlockLevel);
    op("Check_un_levels", &Qor_LevelSelection::Check_un_levels);
    op("UnlockLevelsRewardedAd", &Qor_LevelSelection::UnlockLevelsRewardedAd);
    op("Play_Music", &Qor_LevelSelection::Play_Music);
    op("LoadAds", &Qor_LevelSelection::LoadAds);
    op("Set", &Qor_LevelSelection::Set);
    op("HideUnlockedNotice", &Qor_LevelSelection::HideUnlockedNotice);
}

// A newly created screen takes the handle over unconditionally, so it names the latest one.
void Qor_LevelSelection::created() { instance = handle<Qor_LevelSelection>(); }

void Qor_LevelSelection::firstFrame() {
    // With the offer already complete there is nothing left to earn, so its object is hidden and
    // its button turned off.
    if (OfferCatalogue::kAllLevels.complete(runtime().prefs())) {
        refs_.setActive(*this, InAppLevels, "InAppLevels", false);
        if (Button* b = IapLevel.get()) b->interactable = false;
    }
    // The screen may open from a paused mission.
    runtime().time().setTimeScale(1.0F);
    runtime().audio().setListenerPaused(false);
    refs_.setActive(*this, LoadingScreen, "LoadingScreen", false);
    refs_.setActive(*this, LevelSelectionFlying, "LevelSelectionFlying", false);
    refs_.setActive(*this, LevelSelection, "LevelSelection", false);
    // The lists must be filled and sorted before LevelsInit walks them, because it opens and locks
    // buttons by their position.
    CacheButtons();
    LevelsInit();
    checkMode();
    if (admanager* ads = admanager::instance.get()) ads->showBannerAdTopCentre();
}

void Qor_LevelSelection::update() {
    // The count is read from the store on every update, so a step added by a video shows up
    // without any notification.
    refs_.setText(*this, LevelsAdsText, "LevelsAdsText",
                  std::to_string(OfferCatalogue::kAllLevels.count(runtime().prefs())));
}

// The whole name has to be consumed: "12" gives 12 and "007" gives 7, while "12a", " 12", "+1", an
// empty name and a value too large for int all fail. A leading minus is accepted. The output is
// written only on success, so a failed call leaves the caller's number as it was.
bool Qor_LevelSelection::levelNumber(const std::string& name, int& number) {
    const char* first = name.data();
    const char* last = first + name.size();
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value, 10);
    if (name.empty() || error != std::errc() || end != last) return false;
    number = value;
    return true;
}

namespace {

// The panel and its descendants in hierarchy order. An object switched off
// hides its subtree; the panel's own ancestors do not count, because
// start-up has just hidden the level grids that hold the panels.
void collectButtons(SceneObject& object, std::vector<Button*>& out) {
    if (!object.ownActive() || object.destroying()) return;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        if (auto* b = dynamic_cast<Button*>(&object.component(i))) out.push_back(b);
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        // Depth first: an object's own buttons come before those of its children. This order later
        // decides between buttons that carry the same number.
        if (SceneObject* c = object.child(i)) collectButtons(*c, out);
    }
}

}  // namespace

void Qor_LevelSelection::CacheButtons() {
    if (cached_) {
        // A second pass would give every button a second handler.
        logError("Qor_LevelSelection: the level buttons of " + object().path() +
                 " are already wired; CacheButtons runs once per screen start");
        return;
    }
    cached_ = true;
    cacheButtons(LevelsPanel, "LevelsPanel", LevelsBtn, "LevelsBtn", &Qor_LevelSelection::PlayLevel);
    cacheButtons(LevelsPanelFlying, "LevelsPanelFlying", LevelsBtnFlying, "LevelsBtnFlying",
                 &Qor_LevelSelection::PlayFlyingMode);
}

// Merges the buttons found under the panel into those the scene already listed, drops entries
// without a button or a numeric name, sorts the rest and rebuilds the list. A button's mission is
// its position after sorting, not its name: names "10", "2" and "1" become missions 2, 1 and 0,
// and with only "1" and "3" present, "3" starts mission 1. A missing panel still leaves the listed
// buttons to be wired.
void Qor_LevelSelection::cacheButtons(const Handle<SceneObject>& panel, const char* panelField,
                                      std::vector<Handle<Button>>& list, const char* listField, StartOp start) {
    std::vector<Button*> found;
    if (SceneObject* p = panel.get()) {
        collectButtons(*p, found);
    } else {
        refs_.report(*this, panelField, "is not set or was destroyed; skipped");
    }
    for (Button* b : found) {
        Handle<Button> h = b->handle<Button>();
        // A button both listed in the scene and found under the panel must enter once; a duplicate
        // would get two click handlers and take up two mission positions.
        if (std::find(list.begin(), list.end(), h) == list.end()) list.push_back(std::move(h));
    }

    std::vector<std::pair<int, Handle<Button>>> numbered;
    numbered.reserve(list.size());
    for (const auto& h : list) {
        Button* b = h.get();
        if (b == nullptr) {
            logError(std::string("Qor_LevelSelection: an entry of ") + listField + " names no button; it is left out");
            continue;
        }
        int number = 0;
        if (!levelNumber(b->object().name(), number)) {
            logError(std::string("Qor_LevelSelection: the level button ") + b->object().path() + " is left out of " +
                     listField + ": its name \"" + b->object().name() +
                     "\" is not a decimal integer (level buttons are named 1, 2, 3, ...)");
            continue;
        }
        numbered.emplace_back(number, h);
    }
    // Comparing integers puts 2 before 10, which comparing names as text would not. Stability
    // keeps buttons with equal numbers in the order they were gathered.
    std::stable_sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    list.clear();
    // The click handlers hold a handle rather than this, so a click arriving after the screen is
    // gone finds null and does nothing.
    const Handle<Qor_LevelSelection> self = handle<Qor_LevelSelection>();
    for (std::size_t k = 0; k < numbered.size(); ++k) {
        list.push_back(numbered[k].second);
        const int mission = static_cast<int>(k);
        list.back()->addClickHandler([self, start, mission] {
            if (Qor_LevelSelection* s = self.get()) (s->*start)(mission);
        });
        playClickSound();
    }
}

void Qor_LevelSelection::LevelsInit() {
    refs_.setActive(*this, ModeSelection, "ModeSelection", true);
    refs_.setActive(*this, LevelSelection, "LevelSelection", false);
    refreshLevelLocks();
}

void Qor_LevelSelection::refreshLevelLocks() {
    Qor_SecretData& data = Qor_SecretData::Instance();
    initButtons(LevelsBtn, "LevelsBtn", Locked, data.Mission(), PlayableLevels);
    initButtons(LevelsBtnFlying, "LevelsBtnFlying", FlyingModeLocked, data.MissionFlying(), FlyingModeLevel);
}

// Opens buttons by list position. In a locked grid a button opens only while its position is below
// the list size, the progress and the playable limit: with 20 buttons, progress 3 and a limit of
// 21, positions 0 to 2 open. In an unlocked grid progress has no effect and only the playable
// limit counts.
void Qor_LevelSelection::initButtons(std::vector<Handle<Button>>& list, const char* listField, bool locked,
                                     int progress, int playable) {
    // A marker child: 0 the open marker, 1 the lock marker.
    auto marker = [&](Button& b, std::size_t index, bool active) {
        if (SceneObject* m = b.object().child(index)) {
            m->setActive(active);
        } else {
            logError(std::string("Qor_LevelSelection: the level button ") + b.object().path() + " of " + listField +
                     " has no " + (index == 0 ? "open marker (first child)" : "lock marker (second child)"));
        }
    };
    const int count = static_cast<int>(list.size());
    // The first level is always open: a stored progress below 1 (a damaged
    // save) would otherwise lock the player out of the whole grid.
    if (progress < 1) {
        logError(std::string("Qor_LevelSelection: stored progress ") + std::to_string(progress) + " for " + listField +
                 " is below 1; the first level stays open");
        progress = 1;
    }
    // Everything is locked first and the earned levels are then reopened, so the result does not
    // depend on the state an earlier refresh left behind.
    if (locked) {
        for (auto& h : list) {
            if (Button* b = h.get()) {
                b->interactable = false;
                marker(*b, 1, true);
            }
        }
        for (int k = 0; k < count && k < progress && k < playable; ++k) {
            if (Button* b = list[static_cast<std::size_t>(k)].get()) {
                b->interactable = true;
                marker(*b, 1, false);
            }
        }
        return;
    }
    // With 12 buttons and a limit of 10, positions 0 to 9 become clickable and show their open
    // marker, and the last two are switched off.
    for (int k = 0; k < count; ++k) {
        Button* b = list[static_cast<std::size_t>(k)].get();
        if (b == nullptr) continue;
        if (k < playable) {
            b->interactable = true;
            marker(*b, 0, true);
        } else {
            b->interactable = false;
        }
    }
}

void Qor_LevelSelection::checkMode() {
    // The markers only show; playMode tests the fourth mode itself, so its
    // marker never shows, whatever "UnlockMode4" holds.
    const bool mode3Open = runtime().prefs().getInt(kUnlockMode3Key, 0) == kModeUnlocked;
    refs_.setActive(*this, mode3Locked, "mode3Locked", !mode3Open);
    refs_.setActive(*this, mode4locked, "mode4locked", false);
}

// Career and flying open a level grid and wait for a level click. Free roaming and the sandbox
// have no grid here, so they go straight to PlayLevel with a fixed mission, 20 and 0. An id that
// maps to None changes no panel and only plays the click.
void Qor_LevelSelection::playMode(int modeID) {
    KeyValueStore& store = runtime().prefs();
    Analytics& analytics = runtime().analytics();
    Qor_SecretData::Instance().ModeID(modeID);
    switch (playModeFrom(modeID)) {
        case PlayMode::Career:
            refs_.setActive(*this, ModeSelection, "ModeSelection", false);
            refs_.setActive(*this, LevelSelection, "LevelSelection", true);
            analytics.logEvent(" carrier mode");
            storePlayMode(store, PlayMode::Career);
            break;
        case PlayMode::FreeRoaming:
            refs_.setActive(*this, ModeSelection, "ModeSelection", false);
            refs_.setActive(*this, LoadingScreen, "LoadingScreen", true);
            // PlayLevel schedules the same load again; the engine shares a pending load.
            callAfter("LoadNextScene", TimetoSwitch);
            PlayLevel(kFreeRoamingMission);
            storePlayMode(store, PlayMode::FreeRoaming);
            analytics.logEvent(" free mode");
            break;
        case PlayMode::Flying:
            refs_.setActive(*this, ModeSelection, "ModeSelection", false);
            refs_.setActive(*this, LevelSelectionFlying, "LevelSelectionFlying", true);
            storePlayMode(store, PlayMode::Flying);
            analytics.logEvent(" flying  mode");
            break;
        case PlayMode::Sandbox:
            // A missing key reads as 0, which is not the unlocked value 2, so the mode stays shut
            // and the selection panel remains in place.
            if (store.getInt(kUnlockMode4Key, 0) == kModeUnlocked) {
                refs_.setActive(*this, ModeSelection, "ModeSelection", false);
                refs_.setActive(*this, LoadingScreen, "LoadingScreen", true);
                PlayLevel(0);
                storePlayMode(store, PlayMode::Sandbox);
                analytics.logEvent(" flying  mode");
            }
            break;
        case PlayMode::None:
            break;
    }
    playClickSound();
}

// Mission is the zero-based position that cacheButtons bound to the button, or a fixed number from
// playMode. The loading screen covers the wait until LoadNextScene runs; without an ad manager the
// level starts all the same.
void Qor_LevelSelection::PlayLevel(int Mission) {
    Qor_SecretData::Instance().CurrentMission = Mission;
    runtime().analytics().logEvent(" play Level ");
    refs_.setActive(*this, LoadingScreen, "LoadingScreen", true);
    if (admanager* ads = admanager::instance.get()) ads->ShowGenericVideoAd();
    callAfter("LoadNextScene", TimetoSwitch);
}

void Qor_LevelSelection::LoadNextScene() { runtime().scenes().loadSceneAsync(sceneName(NextScene)); }

// The flying counterpart of PlayLevel: it shows no video, and its delayed step opens
// FlyingModeScene instead of NextScene.
void Qor_LevelSelection::PlayFlyingMode(int Mission) {
    Qor_SecretData::Instance().CurrentMission = Mission;
    refs_.setActive(*this, LoadingScreen, "LoadingScreen", true);
    callAfter("FlyingMode", TimetoSwitch);
}

void Qor_LevelSelection::FlyingMode() {
    runtime().analytics().logEvent(" flying mode ");
    runtime().scenes().loadScene(sceneName(FlyingModeScene));
}

// Leaves in two steps like a level start: the loading screen goes up at once, and time opens
// PreviousScene after the delay.
void Qor_LevelSelection::BackBtn() {
    if (admanager* ads = admanager::instance.get()) ads->ShowGenericVideoAd();
    refs_.setActive(*this, LoadingScreen, "LoadingScreen", true);
    callAfter("time", TimetoSwitch);
}

void Qor_LevelSelection::time() { runtime().scenes().loadSceneAsync(sceneName(PreviousScene)); }

// Stores the value that checkMode tests for mode 3 and playMode tests for mode 4, so the unlock
// outlasts this screen. Other numbers are ignored.
void Qor_LevelSelection::unlockMode(int modeNumber) {
    if (modeNumber == 4) {
        refs_.setActive(*this, mode4locked, "mode4locked", false);
        runtime().prefs().setInt(kUnlockMode4Key, kModeUnlocked);
    } else if (modeNumber == 3) {
        refs_.setActive(*this, mode3Locked, "mode3Locked", false);
        runtime().prefs().setInt(kUnlockMode3Key, kModeUnlocked);
    }
}

void Qor_LevelSelection::UnLocKAllLevels() {
    // An offer that is already complete is granted again without a video, which also brings the
    // buttons on screen up to date.
    if (OfferCatalogue::kAllLevels.complete(runtime().prefs())) {
        grantAllLevels();
        return;
    }
    admanager* ads = admanager::instance.get();
    if (ads == nullptr) return;
    const Handle<Qor_LevelSelection> self = handle<Qor_LevelSelection>();
    // The video may outlive this screen, so the callback looks the screen up again. If it is still
    // there, unlockLevel does the counting and updates the display; otherwise the same two steps
    // and the grant go straight to the store, with no panels to touch.
    ads->ShowRewardedVideAdGeneric([self] {
        if (Qor_LevelSelection* s = self.get()) {
            s->unlockLevel();
            return;
        }
        // The screen closed while the video played; the player still earned it.
        logError("Qor_LevelSelection: an all-levels video ended after the screen closed; it is counted");
        KeyValueStore& store = Qor_SecretData::Instance().store();
        store.transaction([&store] {
            countLevelStep(store);
            if (countLevelStep(store)) OfferCatalogue::grantSelectionLevels();
        });
    });
}

// The test is at or above the mark, not equal to it, so a step that lands past completeAt still
// counts as complete.
bool Qor_LevelSelection::countLevelStep(KeyValueStore& store) {
    return OfferCatalogue::kAllLevels.addStep(store) >= OfferCatalogue::kAllLevels.completeAt;
}

void Qor_LevelSelection::unlockLevel() {
    // Both steps of one video and the grant they complete commit as one.
    runtime().prefs().transaction([this] {
        // This result can be ignored: Check_un_levels adds the second step and tests the total, so
        // if the first step already reaches the mark, the grant still runs, and runs once.
        countLevelStep(runtime().prefs());
        Check_un_levels();
    });
}

// Adds a single step, half of what a video earns through unlockLevel. It opens its own transaction
// because it can also be called alone; when called from unlockLevel, that transaction sits inside
// the outer one.
void Qor_LevelSelection::Check_un_levels() {
    KeyValueStore& store = runtime().prefs();
    store.transaction([&] {
        if (countLevelStep(store)) grantAllLevels();
    });
}

// The grant has to come before refreshLevelLocks, which reads the progress back to decide which
// buttons open. The notice is shown last and hidden again after kNoticeSeconds, 3 seconds.
void Qor_LevelSelection::grantAllLevels() {
    OfferCatalogue::grantSelectionLevels();
    refs_.setActive(*this, InAppLevels, "InAppLevels", false);
    if (Button* b = IapLevel.get()) b->interactable = false;
    refreshLevelLocks();
    refs_.setActive(*this, UnlockedNotice, "UnlockedNotice", true);
    callAfter("HideUnlockedNotice", kNoticeSeconds);
}

void Qor_LevelSelection::HideUnlockedNotice() { refs_.setActive(*this, UnlockedNotice, "UnlockedNotice", false); }

void Qor_LevelSelection::UnlockLevelsRewardedAd() { Check_un_levels(); }

void Qor_LevelSelection::Play_Music() { playClickSound(); }

void Qor_LevelSelection::LoadAds() {}

void Qor_LevelSelection::Set() {}

}  // namespace wh
