/*
 * Runs the screen where a mode and then a level is chosen. A mode either opens a grid of numbered
 * buttons or goes straight to loading; a level button records its position as the current mission
 * and starts a delayed scene load. Start-up wires the buttons before it locks or opens them from
 * stored progress. Progress, mode unlocks and the video counter live in the store, so after a
 * grant the locks are worked out again from there. Without an ad manager the levels still start,
 * but no reward video does.
 */
#include "game/levels/Qor_LevelSelection.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "game/frontend/Qor_SoundHandler.h"
#include "game/monetisation/admanager.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace wh {

Handle<Qor_LevelSelection> Qor_LevelSelection::instance;

// LoadNextScene, FlyingMode, time and HideUnlockedNotice are also passed to callAfter as strings,
// so renaming one of them means changing both places.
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

void Qor_LevelSelection::created() { instance = handle<Qor_LevelSelection>(); }

void Qor_LevelSelection::firstFrame() {
    // Once the counter has reached its goal the all-levels offer has nothing left to give, so it
    // is hidden and its button disabled.
    if (runtime().prefs().getInt(kLevelsCounterKey, 0) >= kLevelsCounterComplete) {
        setActive(InAppLevels, false, "InAppLevels");
        if (Button* b = IapLevel.get()) b->interactable = false;
    }
    // The screen may open from a paused mission.
    runtime().time().setTimeScale(1.0F);
    runtime().audio().setListenerPaused(false);
    setActive(LoadingScreen, false, "LoadingScreen");
    setActive(LevelSelectionFlying, false, "LevelSelectionFlying");
    setActive(LevelSelection, false, "LevelSelection");
    // CacheButtons has to come before LevelsInit: the locks are set by position in the list, and
    // only wiring sorts the lists by number and drops unusable entries.
    CacheButtons();
    LevelsInit();
    checkMode();
    if (admanager* ads = admanager::instance.get()) ads->showBannerAdTopCentre();
}

// Reading the counter each frame keeps the label right without the counting code having to touch
// it. The division drops a remainder, so a counter of 5 shows 2 and 6 shows 3.
void Qor_LevelSelection::update() {
    if (Label* label = LevelsAdsText.get()) {
        // Each earned video counts twice, so the offer shows videos, as its text does.
        label->text = std::to_string(runtime().prefs().getInt(kLevelsCounterKey, 0) / 2);
    } else {
        reportMissing("LevelsAdsText");
    }
}

// The whole name has to be a number: "12" gives 12, while "12a", an empty name or a value too
// large for int is refused. The output is written only on success.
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
    // Returning here skips the whole branch, so buttons below an object that is switched off are
    // wired only if the list already holds them.
    if (!object.ownActive() || object.destroying()) return;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        if (auto* b = dynamic_cast<Button*>(&object.component(i))) out.push_back(b);
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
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

// Merges the buttons found under the panel with those already in the list, drops the unusable
// ones, sorts the rest by the number in their names and wires each to start a mission. The mission
// is the position after sorting, not the name: buttons named 1, 2 and 5 start missions 0, 1 and 2.
void Qor_LevelSelection::cacheButtons(const Handle<SceneObject>& panel, const char* panelField,
                                      std::vector<Handle<Button>>& list, const char* listField, StartOp start) {
    std::vector<Button*> found;
    if (SceneObject* p = panel.get()) {
        collectButtons(*p, found);
    } else {
        reportMissing(panelField);
    }
    for (Button* b : found) {
        Handle<Button> h = b->handle<Button>();
        // A button that is both listed and found under the panel is kept once; a duplicate would
        // get two click handlers and shift the mission numbers after it.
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
    // Only the numbers are compared, and the stable sort leaves buttons with equal numbers in the
    // order they were gathered, so their missions do not change between runs.
    std::stable_sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    list.clear();
    const Handle<Qor_LevelSelection> self = handle<Qor_LevelSelection>();
    for (std::size_t k = 0; k < numbered.size(); ++k) {
        list.push_back(numbered[k].second);
        const int mission = static_cast<int>(k);
        // The handler holds a handle instead of a bare pointer, so a click that outlives the
        // screen finds null and does nothing. The mission is captured by value because k moves on
        // with the loop.
        list.back()->addClickHandler([self, start, mission] {
            if (Qor_LevelSelection* s = self.get()) (s->*start)(mission);
        });
        playClickSound();
    }
}

void Qor_LevelSelection::LevelsInit() {
    setActive(ModeSelection, true, "ModeSelection");
    setActive(LevelSelection, false, "LevelSelection");
    refreshLevelLocks();
}

// Runs at start-up and again after a grant, which opens newly granted levels without reloading the
// screen.
void Qor_LevelSelection::refreshLevelLocks() {
    Qor_SecretData& data = Qor_SecretData::Instance();
    initButtons(LevelsBtn, "LevelsBtn", Locked, data.Mission(), PlayableLevels);
    initButtons(LevelsBtnFlying, "LevelsBtnFlying", FlyingModeLocked, data.MissionFlying(), FlyingModeLevel);
}

// With locked set, the open levels are the first ones up to the smallest of button count, progress
// and playable: 10 buttons, progress 3 and playable 8 open positions 0 to 2. Without it progress
// plays no part, and the same grid opens positions 0 to 7.
void Qor_LevelSelection::initButtons(std::vector<Handle<Button>>& list, const char* listField, bool locked,
                                     int progress, int playable) {
    // A marker child: 0 the open marker, 1 the lock marker.
    auto marker = [&](Button& b, std::size_t index, bool active) {
        // A missing marker child only costs the picture; whether the button can be pressed is set
        // separately by the caller.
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
    if (locked) {
        // Everything is locked first and the reachable levels are reopened below, so a repeated
        // call does not depend on the state left by the last one.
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

// Works from the stored flags alone, so grantAllLevels can call it to lift the third card straight
// after storing the unlock.
void Qor_LevelSelection::checkMode() {
    // The markers only show; playMode tests the fourth mode itself.
    const bool mode3Open = runtime().prefs().getInt(kUnlockMode3Key, 0) == kModeUnlocked;
    setActive(mode3Locked, !mode3Open, "mode3Locked");
    // The fourth mode starts only once unlocked, so its card shows the lock until then.
    const bool mode4Open = runtime().prefs().getInt(kUnlockMode4Key, 0) == kModeUnlocked;
    setActive(mode4locked, !mode4Open, "mode4locked");
}

// Modes 1 and 3 only reveal a grid and wait for a level button, while 2 and 4 have no grid and
// call PlayLevel with a fixed mission. The mode key is written only in a branch that opens its
// mode, whereas ModeID is set for whatever number comes in.
void Qor_LevelSelection::playMode(int modeID) {
    KeyValueStore& store = runtime().prefs();
    Analytics& analytics = runtime().analytics();
    Qor_SecretData::Instance().ModeID(modeID);
    switch (modeID) {
        case 1:
            setActive(ModeSelection, false, "ModeSelection");
            setActive(LevelSelection, true, "LevelSelection");
            analytics.logEvent(" carrier mode");
            store.setInt(kModeKey, 1);
            break;
        case 2:
            setActive(ModeSelection, false, "ModeSelection");
            setActive(LoadingScreen, true, "LoadingScreen");
            // PlayLevel schedules the same load again; the engine shares a pending load.
            callAfter("LoadNextScene", TimetoSwitch);
            PlayLevel(kFreeRoamingMission);
            store.setInt(kModeKey, 2);
            analytics.logEvent(" free mode");
            break;
        case 3:
            setActive(ModeSelection, false, "ModeSelection");
            setActive(LevelSelectionFlying, true, "LevelSelectionFlying");
            store.setInt(kModeKey, 3);
            analytics.logEvent(" flying  mode");
            break;
        case 4:
            // The lock card is only a picture, so the stored flag is tested here; while it is
            // locked, a click leaves the mode panel up and just plays the click sound.
            if (store.getInt(kUnlockMode4Key, 0) == kModeUnlocked) {
                setActive(ModeSelection, false, "ModeSelection");
                setActive(LoadingScreen, true, "LoadingScreen");
                PlayLevel(0);
                store.setInt(kModeKey, 4);
                analytics.logEvent(" flying  mode");
            }
            break;
        default:
            break;
    }
    playClickSound();
}

// Mission counts from 0, so the first level button passes 0. It is recorded before the load is
// scheduled, because the screen that knows which button was pressed is about to be replaced.
void Qor_LevelSelection::PlayLevel(int Mission) {
    Qor_SecretData::Instance().CurrentMission = Mission;
    runtime().analytics().logEvent(" play Level ");
    setActive(LoadingScreen, true, "LoadingScreen");
    if (admanager* ads = admanager::instance.get()) ads->ShowGenericVideoAd();
    callAfter("LoadNextScene", TimetoSwitch);
}

void Qor_LevelSelection::LoadNextScene() { runtime().scenes().loadSceneAsync(sceneName(NextScene)); }

// Differs from PlayLevel in where it leads: the delayed step is FlyingMode, which opens
// FlyingModeScene instead of NextScene, and no video ad is requested on the way.
void Qor_LevelSelection::PlayFlyingMode(int Mission) {
    Qor_SecretData::Instance().CurrentMission = Mission;
    setActive(LoadingScreen, true, "LoadingScreen");
    callAfter("FlyingMode", TimetoSwitch);
}

void Qor_LevelSelection::FlyingMode() {
    runtime().analytics().logEvent(" flying mode ");
    runtime().scenes().loadScene(sceneName(FlyingModeScene));
}

void Qor_LevelSelection::BackBtn() {
    if (admanager* ads = admanager::instance.get()) ads->ShowGenericVideoAd();
    setActive(LoadingScreen, true, "LoadingScreen");
    callAfter("time", TimetoSwitch);
}

// The delayed second half of BackBtn, which starts it by name once the loading screen has been up
// for TimetoSwitch.
void Qor_LevelSelection::time() { runtime().scenes().loadSceneAsync(sceneName(PreviousScene)); }

// The card and the stored flag change together, so a later checkMode shows the same state. Modes
// other than 3 and 4 have no lock, and their numbers are ignored.
void Qor_LevelSelection::unlockMode(int modeNumber) {
    if (modeNumber == 4) {
        setActive(mode4locked, false, "mode4locked");
        runtime().prefs().setInt(kUnlockMode4Key, kModeUnlocked);
    } else if (modeNumber == 3) {
        setActive(mode3Locked, false, "mode3Locked");
        runtime().prefs().setInt(kUnlockMode3Key, kModeUnlocked);
    }
}

void Qor_LevelSelection::UnLocKAllLevels() {
    // With the goal already reached no further video is asked for; the grant writes fixed values,
    // so giving it again adds nothing extra.
    if (runtime().prefs().getInt(kLevelsCounterKey, 0) >= kLevelsCounterComplete) {
        grantAllLevels();
        return;
    }
    admanager* ads = admanager::instance.get();
    if (ads == nullptr) return;
    const Handle<Qor_LevelSelection> self = handle<Qor_LevelSelection>();
    ads->ShowRewardedVideAdGeneric([self] {
        if (Qor_LevelSelection* s = self.get()) {
            // While the screen lives, this path does the counting and also updates the controls if
            // the goal is reached.
            s->unlockLevel();
            return;
        }
        // The screen closed while the video played; the player still earned it.
        logError("Qor_LevelSelection: an all-levels video ended after the screen closed; it is counted");
        KeyValueStore& store = Qor_SecretData::Instance().store();
        store.transaction([&store] {
            countLevelStep(store);
            // Testing only the second step is enough: the result stays true past the goal, so if
            // the first step reaches it, the second still reports it. Only the stored part of the
            // grant runs here, as there are no controls left to update.
            if (countLevelStep(store)) storeAllLevels();
        });
    });
}

// Adds one step and tells whether the goal is reached or passed. It takes the store as an argument
// and touches no controls, so it also serves a video that ends after the screen has closed.
bool Qor_LevelSelection::countLevelStep(KeyValueStore& store) {
    const int counter = Qor_SecretData::Add(store.getInt(kLevelsCounterKey, 0), 1);
    store.setInt(kLevelsCounterKey, counter);
    return counter >= kLevelsCounterComplete;
}

// One video is two steps, one here and one inside Check_un_levels: a counter of 4 goes to 6 and
// the label from 2 to 3. The first result can be ignored because the second step tests the goal
// again.
void Qor_LevelSelection::unlockLevel() {
    // Both steps of one video and the grant they complete commit as one.
    runtime().prefs().transaction([this] {
        countLevelStep(runtime().prefs());
        Check_un_levels();
    });
}

// Counts a single step and gives the grant when that step reaches the goal. Its own transaction
// keeps the count and the grant together when it is called directly instead of through
// unlockLevel.
void Qor_LevelSelection::Check_un_levels() {
    KeyValueStore& store = runtime().prefs();
    store.transaction([&] {
        if (countLevelStep(store)) grantAllLevels();
    });
}

void Qor_LevelSelection::storeAllLevels() {
    Qor_SecretData& data = Qor_SecretData::Instance();
    // What was paid for opens at once: the grids, and the flying card with the flying levels.
    data.store().transaction([&data] {
        // The three writes share one transaction, so the flying levels cannot be stored as open
        // while their mode still counts as locked.
        data.Mission(kAllLevelsCareer);
        data.MissionFlying(kAllLevelsFlying);
        data.store().setInt(kUnlockMode3Key, kModeUnlocked);
    });
}

void Qor_LevelSelection::grantAllLevels() {
    // Storing comes first because refreshLevelLocks and checkMode read these values back; run
    // earlier, they would draw the old locks again.
    storeAllLevels();
    setActive(InAppLevels, false, "InAppLevels");
    if (Button* b = IapLevel.get()) b->interactable = false;
    refreshLevelLocks();
    checkMode();
    setActive(UnlockedNotice, true, "UnlockedNotice");
    // The notice is taken down by a delayed call, so the grant returns at once and the screen
    // stays usable while it shows.
    callAfter("HideUnlockedNotice", kNoticeSeconds);
}

void Qor_LevelSelection::HideUnlockedNotice() { setActive(UnlockedNotice, false, "UnlockedNotice"); }

void Qor_LevelSelection::UnlockLevelsRewardedAd() { Check_un_levels(); }

void Qor_LevelSelection::Play_Music() { playClickSound(); }

void Qor_LevelSelection::LoadAds() {}

void Qor_LevelSelection::Set() {}

// An unset reference is reported and skipped instead of stopping the caller, so the other steps of
// a screen change still run. The field name serves only the report.
void Qor_LevelSelection::setActive(const Handle<SceneObject>& object, bool active, const char* field) {
    if (SceneObject* o = object.get()) {
        o->setActive(active);
    } else {
        reportMissing(field);
    }
}

void Qor_LevelSelection::reportMissing(const char* field) { refs_.report(*this, field, "is not set; skipped"); }

}  // namespace wh
