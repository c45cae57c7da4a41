/*
 * Runs one mission from the scene's first frame until another scene load replaces it. firstFrame
 * sets up the vehicle, the mission and its objective in that order, then starts the timer; from
 * there control arrives through the named operations. The shared state is outcome_, which leaves
 * Playing at most once, so whichever of failure and completion comes first decides what is paid
 * and shown. Payment and progress use the stored play mode and CurrentMission, while the helper
 * objects do the detailed work on this controller's fields.
 */
#include "game/mission/Qor_GameHandler.h"

#include <string>

#include "game/frontend/ControlChoice.h"
#include "game/frontend/Qor_SoundHandler.h"
#include "game/monetisation/admanager.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace wh {

// Set in created(). Readers such as CounterTotal test get() for null before they use it.
Handle<Qor_GameHandler> Qor_GameHandler::instance;

// Each string is the name by which a call is looked up, so renaming a method must leave its string
// alone. "GameTimer" is also the name that callEvery and cancelCalls use for the repeating tick.
void Qor_GameHandler::operations(OperationList<Qor_GameHandler>& op) {
    op("Controller", &Qor_GameHandler::Controller);
    op("EnablePlayers", &Qor_GameHandler::EnablePlayers);
    op("EnableMissions", &Qor_GameHandler::EnableMissions);
    op("GameObjective", &Qor_GameHandler::GameObjective);
    op("GameModesHandle", &Qor_GameHandler::GameModesHandle);
    op("GameTimer", &Qor_GameHandler::GameTimer);
    op("MissionAccomplishd", &Qor_GameHandler::MissionAccomplishd);
    op("checkMissionReward", &Qor_GameHandler::checkMissionReward);
    // The two dialogue names lead to the start wrappers, because a Routine has to be handed to
    // startRoutine to run on over several frames.
    op("failedDialogue", &Qor_GameHandler::startFailedDialogue);
    op("completeDialogue", &Qor_GameHandler::startCompleteDialogue);
    op("DoubleYourReward", &Qor_GameHandler::DoubleYourReward);
    op("doubleTheReward", &Qor_GameHandler::doubleTheReward);
    op("NextBtn", &Qor_GameHandler::NextBtn);
    op("restart", &Qor_GameHandler::restart);
    op("Go_GameMenu", &Qor_GameHandler::Go_GameMenu);
    op("GoingtoMainMenu", &Qor_GameHandler::GoingtoMainMenu);
    op("LoadingScreenFalse", &Qor_GameHandler::LoadingScreenFalse);
    op("gamePause", &Qor_GameHandler::gamePause);
    op("gamePauseP", &Qor_GameHandler::gamePauseP);
    op("resume", &Qor_GameHandler::resume);
    op("ShowInterstitialAds", &Qor_GameHandler::ShowInterstitialAds);
    op("ShowInterstitialAdsP", &Qor_GameHandler::ShowInterstitialAdsP);
    op("ShowAd", &Qor_GameHandler::ShowAd);
    op("Graphics", &Qor_GameHandler::Graphics);
    op("Btn_Sound", &Qor_GameHandler::Btn_Sound);
}

void Qor_GameHandler::created() { instance = handle<Qor_GameHandler>(); }

// The order matters: the mission is enabled and its objective set before MissionStartEvent fires,
// so listeners find both in place.
void Qor_GameHandler::firstFrame() {
    // The mission starts at normal speed, whatever scale was in force before this scene.
    runtime().time().setTimeScale(1.0F);
    if (Qor_SecretData::Instance().CurrentMission == kFreeRoamingMission) {
        logInfo("Text Found");
        refs_.setActive(*this, Text, "Text", true);
    } else {
        logInfo("Text Lost");
        refs_.setActive(*this, Text, "Text", false);
    }
    if (Qor_SoundHandler* sound = Qor_SoundHandler::instance.get()) sound->playGamePlayMusic();
    // com_ is also a scene field, so it is cleared here. A value loaded as true would make
    // failedDialogue return at once.
    com_ = false;
    Controller(runtime().prefs().getInt(kControlKey, 0));
    EnablePlayers();
    EnableMissions();
    GameObjective();
    MissionStartEvent.fire();
    GameModesHandle();
    // The flag is read after all the set-up steps, so a change one of them makes to it still
    // counts. GameTimer then ticks once a second until MissionAccomplishd cancels it.
    if (isTimerEnabled) callEvery("GameTimer", 0.0F, 1.0F);
    if (admanager* ads = admanager::instance.get()) ads->showBannerAdTopCentre();
}

// ---- set-up

void Qor_GameHandler::Controller(int choice) { applyControlChoice(runtime(), choice); }

void Qor_GameHandler::EnablePlayers() { start_.enablePlayers(); }

void Qor_GameHandler::SetPlayerPosition(SceneObject* Player, SceneObject* Position) {
    // With either object missing the vehicle stays where it is; position and rotation are copied
    // together or not at all.
    if (Player == nullptr || Position == nullptr) return;
    Player->transform().setPosition(Position->transform().position());
    Player->transform().setRotation(Position->transform().rotation());
}

void Qor_GameHandler::EnableMissions() { start_.enableMissions(); }

void Qor_GameHandler::GameObjective() { start_.gameObjective(); }

void Qor_GameHandler::GameModesHandle() { start_.gameModesHandle(); }

// ---- timer and outcome

void Qor_GameHandler::GameTimer() {
    // tick() returns true when the time has run out; failMission then decides whether that still
    // changes anything.
    if (timer_.tick()) failMission();
}

void Qor_GameHandler::failMission() {
    if (outcome_ == Outcome::Completed) {
        logInfo("Qor_GameHandler: the time ran out after the mission was completed; it stays completed");
        return;
    }
    // Failure does not cancel the timer, and failedDialogue may have set the outcome already. This
    // return keeps a later tick from logging the failure and showing the ad again.
    if (outcome_ == Outcome::Failed) return;
    outcome_ = Outcome::Failed;
    runtime().analytics().logEvent("Level fail");
    refs_.setActive(*this, Game_Elements.MissionLose, "Game_Elements.MissionLose", true);
    if (admanager* ads = admanager::instance.get()) ads->ShowGenericVideoAd();
}

// Only a call made while the outcome is Playing gets past both checks, so the goal can be reported
// repeatedly and still pay and raise progress once.
void Qor_GameHandler::MissionAccomplishd() {
    if (outcome_ == Outcome::Failed) {
        logInfo("Qor_GameHandler: the goal was reached after the mission failed; nothing is paid");
        return;
    }
    if (outcome_ == Outcome::Completed) {
        logInfo("Qor_GameHandler: the mission is already completed; the second completion pays nothing");
        return;
    }
    // Set before the payment and the panel, because DoubleYourReward and doubleTheReward accept
    // nothing but Completed.
    outcome_ = Outcome::Completed;
    // The clock stops with the mission, so it can no longer run out.
    cancelCalls("GameTimer");
    // The reward and the mission it opens commit as one.
    Qor_SecretData::Instance().store().transaction([&] {
        checkMissionReward();
        raiseProgress(storedPlayMode(runtime().prefs()));
    });
    refs_.setActive(*this, Game_Elements.MissionAccomplish, "Game_Elements.MissionAccomplish", true);
    runtime().analytics().logEvent("Level complete");
    logError("analytics event \"Level complete\" logged");
    if (admanager* ads = admanager::instance.get()) ads->ShowGenericVideoAd();
    refs_.setActive(*this, Game_Elements.MissionAccomplishText, "Game_Elements.MissionAccomplishText", false);
}

void Qor_GameHandler::raiseProgress(PlayMode mode) {
    // Finishing the highest open mission opens the next, up to the playable count.
    Qor_SecretData& data = Qor_SecretData::Instance();
    // CurrentMission counts from 0 and the stored level from 1, so the highest open mission is the
    // one where level equals cm + 1. With cm 2 and level 3 the level becomes 4, if the limit
    // allows it; replaying cm 0 at level 3 compares 3 with 1 and changes nothing.
    const int cm = data.CurrentMission;
    if (mode == PlayMode::Career) {
        const int level = data.Mission();
        if (level == Qor_SecretData::Add(cm, 1) && level <= MissionCanPlay) data.Mission(Qor_SecretData::Add(level, 1));
    } else if (mode == PlayMode::Flying) {
        // Flying has its own level and its own limit, so finishing a flight opens no career
        // mission. Modes other than these two raise nothing.
        const int level = data.MissionFlying();
        if (level == Qor_SecretData::Add(cm, 1) && level <= FlyingMissionPlay) {
            data.MissionFlying(Qor_SecretData::Add(level, 1));
        }
    }
}

void Qor_GameHandler::checkMissionReward() {
    const PlayMode mode = storedPlayMode(runtime().prefs());
    if (mode != PlayMode::Career && mode != PlayMode::Flying) return;
    // This method is also an operation of its own, so it can be reached outside
    // MissionAccomplishd. The paid() check holds the reward to one payment whichever way the call
    // comes.
    if (reward_.paid()) {
        logError("Qor_GameHandler: the reward of this mission has already been paid; nothing is paid again");
        return;
    }
    // An index outside the list pays nothing, but it does not stop MissionAccomplishd, which goes
    // on to raise progress and show its panel.
    if (const Mission_Data* m = missionAt(mode, Qor_SecretData::Instance().CurrentMission, "checkMissionReward")) {
        reward_.pay(*m);
    }
}

Routine Qor_GameHandler::failedDialogue() {
    // The first call sets com_ even if it is then turned away as completed, so later calls end
    // here and the panel routine runs once per scene load.
    if (com_) co_return;
    com_ = true;
    if (outcome_ == Outcome::Completed) {
        logInfo("Qor_GameHandler: the mission is completed; the failure panel is not shown");
        co_return;
    }
    // The failure panel is the mission's outcome: reaching the goal later pays nothing.
    outcome_ = Outcome::Failed;
    co_await waitSeconds(kDialogueDelay);
    refs_.setActive(*this, Game_Elements.MissionLoseText, "Game_Elements.MissionLoseText", false);
    refs_.setActive(*this, Game_Elements.MissionLose, "Game_Elements.MissionLose", true);
}

// Shows the completion panel only. The outcome, the payment and the progress belong to
// MissionAccomplishd.
Routine Qor_GameHandler::completeDialogue() {
    if (outcome_ == Outcome::Failed) {
        logInfo("Qor_GameHandler: the mission has failed; the completion panel is not shown");
        co_return;
    }
    runtime().analytics().logEvent("Level complete");
    co_await waitSeconds(kDialogueDelay);
    // Checked again because the timer can fail the mission during the two-second wait, and the
    // failure panel must then stand alone.
    if (outcome_ == Outcome::Failed) co_return;
    refs_.setActive(*this, Game_Elements.MissionAccomplish, "Game_Elements.MissionAccomplish", true);
    refs_.setActive(*this, Game_Elements.MissionAccomplishText, "Game_Elements.MissionAccomplishText", false);
}

void Qor_GameHandler::startFailedDialogue() { startRoutine(failedDialogue()); }

void Qor_GameHandler::startCompleteDialogue() { startRoutine(completeDialogue()); }

// ---- result panel

void Qor_GameHandler::DoubleYourReward() { reward_.offerDouble(outcome_ == Outcome::Completed && !reward_.doubled()); }

void Qor_GameHandler::doubleTheReward() {
    const PlayMode mode = storedPlayMode(runtime().prefs());
    if (mode != PlayMode::Career && mode != PlayMode::Flying) return;
    if (outcome_ != Outcome::Completed) {
        logError("Qor_GameHandler: doubleTheReward before the mission was completed; nothing is paid");
        return;
    }
    if (reward_.doubled()) {
        logError("Qor_GameHandler: the reward of this mission has already been doubled; nothing is paid");
        return;
    }
    // missionAt returns the scene's own entry and not a copy, so the amounts payAgain changes stay
    // changed until the scene is loaded again.
    if (Mission_Data* m = missionAt(mode, Qor_SecretData::Instance().CurrentMission, "doubleTheReward")) {
        reward_.payAgain(*m);
    }
}

void Qor_GameHandler::NextBtn() {
    playClickSound();
    // When startLeaving refuses, the mission is not stepped and no reload is queued; only the
    // click is heard.
    if (!panels_.startLeaving("NextBtn")) return;
    // The step must come before the reload, since the next scene load reads CurrentMission to
    // choose its mission.
    panels_.stepMission();
    panels_.reloadLater();
}

void Qor_GameHandler::restart() {
    playClickSound();
    if (!panels_.startLeaving("restart")) return;
    refs_.setActive(*this, Game_Elements.LoadingScreen, "Game_Elements.LoadingScreen", true);
    // Restored before the reload is queued, so nothing that counts game time stands still when
    // restart is pressed on the pause panel.
    runtime().time().setTimeScale(1.0F);
    panels_.reloadLater();
}

void Qor_GameHandler::Go_GameMenu() {
    playClickSound();
    if (!panels_.startLeaving("Go_GameMenu")) return;
    refs_.setActive(*this, Game_Elements.LoadingScreen, "Game_Elements.LoadingScreen", true);
    GoingtoMainMenu();
}

// Also an operation of its own; called that way it starts the load directly, without the loading
// screen or the startLeaving check of Go_GameMenu.
void Qor_GameHandler::GoingtoMainMenu() { runtime().scenes().loadSceneAsync(sceneName(GameMenu)); }

// Despite the name it hides nothing: it loads the active scene again, which starts the mission
// afresh.
void Qor_GameHandler::LoadingScreenFalse() {
    SceneService& scenes = runtime().scenes();
    scenes.loadSceneAsync(scenes.activeSceneName());
}

// ---- pause panel

void Qor_GameHandler::gamePause() { panels_.pause(); }

void Qor_GameHandler::gamePauseP() { panels_.pause(); }

// The player did not press pause: the mission waits on its pause panel.
void Qor_GameHandler::movedToBackground() { panels_.holdInBackground(); }

void Qor_GameHandler::resume() { panels_.resume(); }

void Qor_GameHandler::ShowInterstitialAds() {
    if (admanager* ads = admanager::instance.get()) ads->ShowGenericVideoAd();
}

void Qor_GameHandler::ShowInterstitialAdsP() {}

void Qor_GameHandler::ShowAd() {}

void Qor_GameHandler::Graphics() { panels_.applyGraphicsSlider(); }

void Qor_GameHandler::Btn_Sound() { panels_.applySoundSliders(); }

// ---- the mission lists

std::vector<Mission_Data>* Qor_GameHandler::missionList(PlayMode mode) {
    if (mode == PlayMode::None) return nullptr;
    return mode == PlayMode::Flying ? &MissionsFlying : &Missions;
}

Mission_Data* Qor_GameHandler::missionAt(PlayMode mode, int index, const char* step) {
    std::vector<Mission_Data>* list = missionList(mode);
    // A mode without a list returns null with no error line, unlike a bad index.
    if (list == nullptr) return nullptr;
    // The sign is tested before the cast, because -1 as an unsigned size would be a huge index.
    // With 10 entries, 0 to 9 pass and 10 is logged and refused.
    if (index < 0 || index >= static_cast<int>(list->size())) {
        logError(std::string("Qor_GameHandler: ") + step + ": mission index " + std::to_string(index) + " is outside " +
                 (mode == PlayMode::Flying ? "MissionsFlying" : "Missions") + " (" + std::to_string(list->size()) +
                 " entries) of " + object().path() + "; that part of the mission is skipped");
        return nullptr;
    }
    // Points into the vector, so it must not be kept across a change to the list.
    return &(*list)[static_cast<std::size_t>(index)];
}

}  // namespace wh
