/*
 * Runs one mission scene from set-up to exit. firstFrame() reads the stored mode and
 * CurrentMission, places the chosen vehicle, keeps the matching mission content and starts the
 * clock if the mission is timed. The outcome leaves Playing at most once, to Completed or Failed,
 * and payment, doubling and the result panels depend on it. Completion pays and opens the next
 * mission in one store transaction. The next, restart and menu buttons share one flag, so the
 * first press decides how the scene is left, and the next or restarted mission begins by loading
 * the scene again.
 */
#include "game/mission/Qor_GameHandler.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/frontend/ControlChoice.h"
#include "game/frontend/GraphicsSlider.h"
#include "game/frontend/Qor_SoundHandler.h"
#include "game/monetisation/admanager.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace wh {

Handle<Qor_GameHandler> Qor_GameHandler::instance;

// The strings are the names used for calls by name, including the "GameTimer" and
// "LoadingScreenFalse" calls scheduled below, so renaming one means changing both places. The two
// dialogue names lead to the start functions, because the dialogues themselves are coroutines that
// must be handed to startRoutine().
void Qor_GameHandler::operations(OperationList<Qor_GameHandler>& op) {
    op("Controller", &Qor_GameHandler::Controller);
    op("EnablePlayers", &Qor_GameHandler::EnablePlayers);
    op("EnableMissions", &Qor_GameHandler::EnableMissions);
    op("GameObjective", &Qor_GameHandler::GameObjective);
    op("GameModesHandle", &Qor_GameHandler::GameModesHandle);
    op("GameTimer", &Qor_GameHandler::GameTimer);
    op("MissionAccomplishd", &Qor_GameHandler::MissionAccomplishd);
    op("checkMissionReward", &Qor_GameHandler::checkMissionReward);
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

namespace {

// At least two digits, zero-padded.
std::string padded(int n) {
    std::string digits = std::to_string(n);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return digits;
}

// Truncates toward zero, stopping at the 32-bit limits instead of overflowing.
int truncatedSeconds(float value) {
    // The limits are tested before the cast because converting a float outside the int range is
    // undefined. The largest int, 2147483647, has no exact float and would round up to 2^31, so
    // the upper test compares with 2^31 itself.
    constexpr float kLimit = 2147483648.0F;  // 2^31, exact as a float
    if (value >= kLimit) return std::numeric_limits<int>::max();
    if (value <= -kLimit) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// a doubled, stopping at the 32-bit limits.
int doubled(int a) { return Qor_SecretData::Add(a, a); }

}  // namespace

// A controller created later takes over the shared handle.
void Qor_GameHandler::created() { instance = handle<Qor_GameHandler>(); }

// The order matters: EnableMissions() sets isTimerEnabled and MissionTime, so it must run before
// the clock is scheduled. MissionStartEvent fires once the vehicle, the mission content and the
// objective are in place.
void Qor_GameHandler::firstFrame() {
    runtime().time().setTimeScale(1.0F);
    // The test looks at the mission index alone, not at the stored mode.
    if (Qor_SecretData::Instance().CurrentMission == kFreeRoamingMission) {
        logInfo("Text Found");
        setActive(Text, true, "Text");
    } else {
        logInfo("Text Lost");
        setActive(Text, false, "Text");
    }
    if (Qor_SoundHandler* sound = Qor_SoundHandler::instance.get()) sound->playGamePlayMusic();
    // Lets failedDialogue() run once in this scene.
    com_ = false;
    Controller(runtime().prefs().getInt(kControlKey, 0));
    EnablePlayers();
    EnableMissions();
    GameObjective();
    MissionStartEvent.fire();
    GameModesHandle();
    if (isTimerEnabled) callEvery("GameTimer", 0.0F, 1.0F);
    if (admanager* ads = admanager::instance.get()) ads->showBannerAdTopCentre();
}

// ---- set-up

void Qor_GameHandler::Controller(int choice) { applyControlChoice(runtime(), choice); }

void Qor_GameHandler::EnablePlayers() {
    const int mode = storedMode();
    // A mode outside this range, such as the default 0 when none is stored, leaves the vehicles in
    // their authored state.
    if (mode < 1 || mode > kSandboxMode) return;
    const int selected = Qor_SecretData::Instance().finalPlayer();
    const int count = static_cast<int>(players.size());
    if (selected < 0 || selected >= count) {
        // The loop below still runs. As no index equals selected, each vehicle that is set gets
        // switched off.
        logError("Qor_GameHandler: the stored vehicle index " + std::to_string(selected) + " is outside players (" +
                 std::to_string(count) + " entries) of " + object().path() + "; no vehicle is activated");
    }
    const int cm = Qor_SecretData::Instance().CurrentMission;
    for (int i = 0; i < count; ++i) {
        SceneObject* vehicle = players[static_cast<std::size_t>(i)].get();
        if (vehicle == nullptr) {
            logError("Qor_GameHandler: entry " + std::to_string(i) + " of players of " + object().path() +
                     " names no object; it is skipped");
            continue;
        }
        if (i != selected) {
            vehicle->setActive(false);
            continue;
        }
        // The sandbox starts where free roaming does.
        const Mission_Data* spawn = missionAt(mode, mode == kSandboxMode ? x : cm, "EnablePlayers");
        // A missing mission was already logged by missionAt(), so only a missing spawn point is
        // reported here. In both cases point is null, and the vehicle is activated where the scene
        // placed it.
        SceneObject* point = spawn != nullptr ? spawn->PlayerSpawnPoint.get() : nullptr;
        if (spawn != nullptr && point == nullptr) reportMissing("PlayerSpawnPoint");
        // Career places before activating; the other modes the other way round.
        if (mode == 1) {
            // Whatever runs during setActive() therefore finds the vehicle at its spawn point in
            // mode 1, and at its authored place in the other modes.
            SetPlayerPosition(vehicle, point);
            vehicle->setActive(true);
        } else {
            vehicle->setActive(true);
            SetPlayerPosition(vehicle, point);
        }
    }
}

void Qor_GameHandler::SetPlayerPosition(SceneObject* Player, SceneObject* Position) {
    // The caller has already reported a missing object, so this returns without a message.
    if (Player == nullptr || Position == nullptr) return;
    Player->transform().setPosition(Position->transform().position());
    Player->transform().setRotation(Position->transform().rotation());
}

// Reduces the scene to the chosen mission's content and derives the time limit. It also decides
// whether firstFrame() starts the clock.
void Qor_GameHandler::EnableMissions() {
    const int mode = storedMode();
    const int cm = Qor_SecretData::Instance().CurrentMission;
    if (mode == 1 || mode == 3) {
        // Dereferencing is fine here because missionList() returns a list for both mode 1 and mode
        // 3.
        std::vector<Mission_Data>& list = *missionList(mode);
        for (std::size_t i = 0; i < list.size(); ++i) {
            SceneObject* content = list[i].MissionObject.get();
            if (content == nullptr) {
                // Only the current mission needs its content. For another entry an empty handle
                // just means there is nothing to destroy.
                if (static_cast<int>(i) == cm) reportMissing("MissionObject");
                continue;
            }
            if (static_cast<int>(i) == cm) {
                content->setActive(true);
            } else {
                // The other missions are destroyed, not switched off, so they cannot be turned on
                // again until the scene is reloaded.
                runtime().scenes().destroy(*content);
            }
        }
        if (const Mission_Data* m = missionAt(mode, cm, "EnableMissions")) {
            isTimerEnabled = m->isTimeBased;
            setActive(Game_Elements.Timer, isTimerEnabled, "Game_Elements.Timer");
            // The sum is made in long long so that a large Minutes value cannot overflow int.
            // Minutes 2 and Seconds 30 give 150, and Seconds may exceed 59: 0 and 90 give 90.
            const long long limit = static_cast<long long>(m->Minutes) * 60 + m->Seconds;
            MissionTime = static_cast<float>(limit);
        } else {
            // The index was outside the list, so there is no limit to count down and the clock is
            // kept off.
            isTimerEnabled = false;
            setActive(Game_Elements.Timer, false, "Game_Elements.Timer");
        }
    } else if (mode == 2) {
        logInfo("Free Mode");
        // Only entry x is touched in this mode: its content is switched on when it is also the
        // current mission and destroyed otherwise. The other entries stay as the scene has them.
        if (const Mission_Data* m = missionAt(mode, x, "EnableMissions")) {
            if (SceneObject* content = m->MissionObject.get()) {
                if (x == cm) {
                    content->setActive(true);
                } else {
                    runtime().scenes().destroy(*content);
                }
            }
        }
    } else if (mode == kSandboxMode) {
        // Nothing to do but drive: no mission's content, so no goal, pickups or payments.
        logInfo("Sandbox Mode");
        for (Mission_Data& m : Missions) {
            if (SceneObject* content = m.MissionObject.get()) runtime().scenes().destroy(*content);
        }
    }
    // Done for whichever mode is stored, so play starts with time running and the listener
    // unpaused.
    runtime().time().setTimeScale(1.0F);
    runtime().audio().setListenerPaused(false);
}

void Qor_GameHandler::GameObjective() {
    const int mode = storedMode();
    if (mode != 1 && mode != 3) return;
    const Mission_Data* m = missionAt(mode, Qor_SecretData::Instance().CurrentMission, "GameObjective");
    // With no text the panel is left as authored; nothing here switches it off.
    if (m == nullptr || m->Objectives.empty()) return;
    setActive(Game_Elements.objectivePanel, true, "Game_Elements.objectivePanel");
    setLabel(Game_Elements.objectiveText, m->Objectives, "Game_Elements.objectiveText");
}

void Qor_GameHandler::GameModesHandle() {
    if (storedMode() != 3) return;
    const int v = Qor_SecretData::Instance().MissionFlying();
    // The value is the stored flying progress, not CurrentMission. The bar is hidden for the
    // listed values only: 1, 3, 5 and 7 show it, and so does every value from 9 up.
    if (v == 0 || v == 2 || v == 4 || v == 6 || v == 8) {
        setActive(CoinBar, false, "CoinBar");
        logInfo("No Flying Mode Level");
    } else {
        setActive(CoinBar, true, "CoinBar");
        logInfo("Flying Mode Level");
    }
}

// ---- timer and outcome

void Qor_GameHandler::GameTimer() {
    // A paused tick is skipped whole and the schedule stays in place, so counting goes on from the
    // same value once TimerPaused is cleared.
    if (TimerPaused) return;
    // Zero still counts down once more, to -1, and there the value rests. That lets the test for
    // exactly 0 at the end match on a single tick: 2, 1, 0 (fail), -1, -1. A limit that starts at
    // 0 goes straight to -1 and does not match.
    if (MissionTime >= 0.0F) MissionTime -= 1.0F;
    // The clock shows no time below zero: the tick after the limit would read "00:-01".
    const int t = std::max(0, truncatedSeconds(MissionTime));
    // 125 seconds become 2 and 5, shown as "02:05". There are no hours, so 6000 seconds read
    // "100:00".
    minutes = t / 60;
    seconds = t % 60;
    time = padded(minutes) + ":" + padded(seconds);
    if (Label* label = Game_Elements.Timer_txt.get()) {
        label->text = time;
        // The second clock label copies the first; when the first is not set, it gets the time
        // directly.
        setLabel(times, label->text, "times");
    } else {
        reportMissing("Game_Elements.Timer_txt");
        setLabel(times, time, "times");
    }
    // Covers the last seconds down to 1 and leaves 0 to the failure test below. No code here sets
    // the colour back.
    if (MissionTime > 0.0F && MissionTime <= kHurryUpSeconds) {
        if (Label* label = Game_Elements.Timer_txt.get()) label->color = Color{1.0F, 0.0F, 0.0F, 1.0F};
        return;
    }
    if (MissionTime == 0.0F) failMission();
}

void Qor_GameHandler::failMission() {
    if (outcome_ == Outcome::Completed) {
        logInfo("Qor_GameHandler: the time ran out after the mission was completed; it stays completed");
        return;
    }
    if (outcome_ == Outcome::Failed) return;
    // Set before the panel and the ad, so a goal reached from now on is turned away by
    // MissionAccomplishd().
    outcome_ = Outcome::Failed;
    runtime().analytics().logEvent("Level fail");
    setActive(Game_Elements.MissionLose, true, "Game_Elements.MissionLose");
    if (admanager* ads = admanager::instance.get()) ads->ShowGenericVideoAd();
}

void Qor_GameHandler::MissionAccomplishd() {
    if (outcome_ == Outcome::Failed) {
        logInfo("Qor_GameHandler: the goal was reached after the mission failed; nothing is paid");
        return;
    }
    if (outcome_ == Outcome::Completed) {
        logInfo("Qor_GameHandler: the mission is already completed; the second completion pays nothing");
        return;
    }
    // Set before anything is paid, so a second call returns at the tests above.
    outcome_ = Outcome::Completed;
    // The clock stops with the mission, so it can no longer run out.
    cancelCalls("GameTimer");
    Qor_SecretData& data = Qor_SecretData::Instance();
    // The reward and the mission it opens commit as one.
    data.store().transaction([&] {
        checkMissionReward();
        const int mode = storedMode();
        const int cm = data.CurrentMission;
        if (mode == 1) {
            const int level = data.Mission();
            // CurrentMission counts from 0 and the stored level from 1, so they match only when
            // the newest open mission was finished. With CurrentMission 2 and level 3 the level
            // becomes 4; replaying mission 0 leaves it at 3. With MissionCanPlay at 10, finishing
            // index 9 stores 11, and there it stops.
            if (level == Qor_SecretData::Add(cm, 1) && level <= MissionCanPlay) {
                data.Mission(Qor_SecretData::Add(level, 1));
            }
        } else if (mode == 3) {
            const int level = data.MissionFlying();
            // The same rule with the flying missions' own counter and limit, so progress in one
            // mode does not open missions in the other.
            if (level == Qor_SecretData::Add(cm, 1) && level <= FlyingMissionPlay) {
                data.MissionFlying(Qor_SecretData::Add(level, 1));
            }
        }
    });
    setActive(Game_Elements.MissionAccomplish, true, "Game_Elements.MissionAccomplish");
    runtime().analytics().logEvent("Level complete");
    logError("analytics event \"Level complete\" logged");
    if (admanager* ads = admanager::instance.get()) ads->ShowGenericVideoAd();
    setActive(Game_Elements.MissionAccomplishText, false, "Game_Elements.MissionAccomplishText");
}

void Qor_GameHandler::checkMissionReward() {
    const int mode = storedMode();
    if (mode != 1 && mode != 3) return;
    // This method can also be called by name, outside MissionAccomplishd(), so it keeps its own
    // flag against paying twice.
    if (rewardPaid_) {
        logError("Qor_GameHandler: the reward of this mission has already been paid; nothing is paid again");
        return;
    }
    Mission_Data* m = missionAt(mode, Qor_SecretData::Instance().CurrentMission, "checkMissionReward");
    if (m == nullptr) return;
    // Set after the mission is found, so a bad index does not use up the payment, and before the
    // reward test, so a mission without a reward counts as settled too.
    rewardPaid_ = true;
    if (!m->isRewardBase) {
        setActive(Game_Elements.gameCompleteRewardCoinsObj, false, "Game_Elements.gameCompleteRewardCoinsObj");
        setActive(Game_Elements.gameCompleteRewardGemsObj, false, "Game_Elements.gameCompleteRewardGemsObj");
        // With nothing paid there is nothing to double, so the button goes as well.
        setActive(Game_Elements.DoubleYourReward, false, "Game_Elements.DoubleYourReward");
        return;
    }
    Qor_SecretData& data = Qor_SecretData::Instance();
    if (m->coinReward < 1) {
        setActive(Game_Elements.gameCompleteRewardCoinsObj, false, "Game_Elements.gameCompleteRewardCoinsObj");
    } else {
        const std::string amount = std::to_string(m->coinReward);
        setLabel(Game_Elements.MissionAccomplishReward, amount, "Game_Elements.MissionAccomplishReward");
        data.Coins(Qor_SecretData::Add(data.Coins(), m->coinReward));
        // Keeps what was really paid, apart from the authored amount. Doubling later repeats this
        // figure, which stays 0 when no coins were paid.
        coinsPaid_ = Qor_SecretData::Add(coinsPaid_, m->coinReward);
        const Label* shown = Game_Elements.MissionAccomplishReward.get();
        // The Gold label repeats the text of the reward label, or takes the amount itself when
        // that label is not set.
        setLabel(Gold, shown != nullptr ? shown->text : amount, "Gold");
    }
    if (m->gemReward < 1) {
        setActive(Game_Elements.gameCompleteRewardGemsObj, false, "Game_Elements.gameCompleteRewardGemsObj");
        return;
    }
    if (Label* gems = Game_Elements.MissionAccomplishGem.get()) {
        gems->text = std::to_string(m->gemReward);
        data.Gems(Qor_SecretData::Add(data.Gems(), m->gemReward));
        gemsPaid_ = Qor_SecretData::Add(gemsPaid_, m->gemReward);
    }
}

Routine Qor_GameHandler::failedDialogue() {
    // A repeated call ends here, so the wait and the panel happen once per scene.
    if (com_) co_return;
    com_ = true;
    if (outcome_ == Outcome::Completed) {
        logInfo("Qor_GameHandler: the mission is completed; the failure panel is not shown");
        co_return;
    }
    // The failure panel is the mission's outcome: reaching the goal later pays nothing.
    outcome_ = Outcome::Failed;
    // The outcome is already Failed during this wait, so completing the mission in the meantime
    // pays nothing.
    co_await waitSeconds(kDialogueDelay);
    setActive(Game_Elements.MissionLoseText, false, "Game_Elements.MissionLoseText");
    setActive(Game_Elements.MissionLose, true, "Game_Elements.MissionLose");
}

// Only shows the panel: it neither pays nor sets the outcome, which is the work of
// MissionAccomplishd().
Routine Qor_GameHandler::completeDialogue() {
    if (outcome_ == Outcome::Failed) {
        logInfo("Qor_GameHandler: the mission has failed; the completion panel is not shown");
        co_return;
    }
    runtime().analytics().logEvent("Level complete");
    co_await waitSeconds(kDialogueDelay);
    // Tested again because the mission may have failed during the wait; without this both result
    // panels could appear.
    if (outcome_ == Outcome::Failed) co_return;
    setActive(Game_Elements.MissionAccomplish, true, "Game_Elements.MissionAccomplish");
    setActive(Game_Elements.MissionAccomplishText, false, "Game_Elements.MissionAccomplishText");
}

void Qor_GameHandler::startFailedDialogue() { startRoutine(failedDialogue()); }

void Qor_GameHandler::startCompleteDialogue() { startRoutine(completeDialogue()); }

// ---- result panel

void Qor_GameHandler::DoubleYourReward() {
    admanager* ads = admanager::instance.get();
    if (ads == nullptr) {
        logError("Qor_GameHandler: there is no ad facade; the reward cannot be doubled");
        return;
    }
    // Should the scene be gone when the video ends, the player still gets what was earned.
    const bool payable = outcome_ == Outcome::Completed && !rewardDoubled_;
    // The amounts are fixed at the press. They are 0 when the mission is not completed or the
    // reward was already doubled, so the fallback below then pays nothing.
    const int coins = payable ? coinsPaid_ : 0;
    const int gems = payable ? gemsPaid_ : 0;
    // The callback may run after this controller is gone, so it captures a handle and two numbers
    // instead of this. If the handle still resolves, doubleTheReward() does the work with its own
    // tests; if not, the captured amounts go straight to the store.
    ads->ShowRewardedVideAdGeneric([self = handle<Qor_GameHandler>(), coins, gems] {
        if (Qor_GameHandler* controller = self.get()) {
            controller->doubleTheReward();
            return;
        }
        logError("Qor_GameHandler: a double-reward video ended after its scene closed; the reward is paid anyway");
        Qor_SecretData& data = Qor_SecretData::Instance();
        data.store().transaction([&] {
            if (coins != 0) data.Coins(Qor_SecretData::Add(data.Coins(), coins));
            if (gems != 0) data.Gems(Qor_SecretData::Add(data.Gems(), gems));
        });
    });
}

void Qor_GameHandler::doubleTheReward() {
    const int mode = storedMode();
    if (mode != 1 && mode != 3) return;
    // The tests of the button are repeated because this method can be called by name without a
    // video.
    if (outcome_ != Outcome::Completed) {
        logError("Qor_GameHandler: doubleTheReward before the mission was completed; nothing is paid");
        return;
    }
    if (rewardDoubled_) {
        logError("Qor_GameHandler: the reward of this mission has already been doubled; nothing is paid");
        return;
    }
    Mission_Data* m = missionAt(mode, Qor_SecretData::Instance().CurrentMission, "doubleTheReward");
    if (m == nullptr) return;
    rewardDoubled_ = true;
    // These doubled amounts feed the labels, while the payment below uses coinsPaid_ and
    // gemsPaid_. With 200 coins authored and paid, the label shows 400, the balance grows by
    // another 200 and coinsPaid_ ends at 400.
    m->coinReward = doubled(m->coinReward);
    m->gemReward = doubled(m->gemReward);
    setLabel(Game_Elements.MissionAccomplishReward, std::to_string(m->coinReward),
             "Game_Elements.MissionAccomplishReward");
    // Exactly what the completion paid, once more (nothing for amounts that paid nothing).
    Qor_SecretData& data = Qor_SecretData::Instance();
    // Coins and gems are stored in one transaction, so one is not kept without the other.
    data.store().transaction([&] {
        data.Coins(Qor_SecretData::Add(data.Coins(), coinsPaid_));
        data.Gems(Qor_SecretData::Add(data.Gems(), gemsPaid_));
    });
    setLabel(Game_Elements.MissionAccomplishGem, std::to_string(m->gemReward), "Game_Elements.MissionAccomplishGem");
    coinsPaid_ = doubled(coinsPaid_);
    gemsPaid_ = doubled(gemsPaid_);
    setActive(Game_Elements.DoubleYourReward, false, "Game_Elements.DoubleYourReward");
}

void Qor_GameHandler::NextBtn() {
    playClickSound();
    // The test comes before CurrentMission is changed, so an ignored press leaves the choice of
    // mission alone.
    if (!startLeaving("NextBtn")) return;
    Qor_SecretData& data = Qor_SecretData::Instance();
    const int mode = storedMode();
    auto step = [&](int playable, int progress) {
        const int last = Qor_SecretData::Add(playable, -1);
        // With 10 playable missions, last is 9. From mission 4 with progress 6 the next is 5. On
        // mission 9, or once progress has reached 10, the next is drawn at random instead.
        if (data.CurrentMission < last && progress < playable) {
            data.CurrentMission = Qor_SecretData::Add(data.CurrentMission, 1);
        } else {
            // Never the last mission of the mode; an empty range gives 0.
            data.CurrentMission = last > 0 ? runtime().random().range(0, last) : 0;
        }
    };
    // In the other modes CurrentMission stays as it is and the same scene just starts again.
    if (mode == 1) {
        step(MissionCanPlay, data.Mission());
    } else if (mode == 3) {
        step(FlyingMissionPlay, data.MissionFlying());
    }
    setActive(Game_Elements.LoadingScreen, true, "Game_Elements.LoadingScreen");
    callAfter("LoadingScreenFalse", kReloadDelay);
}

void Qor_GameHandler::restart() {
    playClickSound();
    if (!startLeaving("restart")) return;
    setActive(Game_Elements.LoadingScreen, true, "Game_Elements.LoadingScreen");
    // Restart may come from the pause panel, where time stands still, so the scale is put back
    // before the delayed call is scheduled.
    runtime().time().setTimeScale(1.0F);
    callAfter("LoadingScreenFalse", kReloadDelay);
}

void Qor_GameHandler::Go_GameMenu() {
    playClickSound();
    if (!startLeaving("Go_GameMenu")) return;
    setActive(Game_Elements.LoadingScreen, true, "Game_Elements.LoadingScreen");
    // The menu is loaded at once, without the delay that next and restart use.
    GoingtoMainMenu();
}

// Called by name, this loads the menu without the startLeaving() test that Go_GameMenu() makes
// first.
void Qor_GameHandler::GoingtoMainMenu() { runtime().scenes().loadSceneAsync(sceneName(GameMenu)); }

void Qor_GameHandler::LoadingScreenFalse() {
    SceneService& scenes = runtime().scenes();
    // Loads the active scene again; the loading screen itself is not touched. The new controller
    // then reads CurrentMission, which is how the choice made in NextBtn() takes effect.
    scenes.loadSceneAsync(scenes.activeSceneName());
}

bool Qor_GameHandler::startLeaving(const char* operation) {
    if (leaving_) {
        // One way out per scene: a second press would step the mission on twice.
        logInfo(std::string("Qor_GameHandler: ") + operation + " ignored; the scene is already being left");
        return false;
    }
    // No code here clears the flag, so the first accepted exit is final for this controller.
    leaving_ = true;
    return true;
}

// ---- pause panel

void Qor_GameHandler::gamePause() { pauseGame(); }

void Qor_GameHandler::gamePauseP() { pauseGame(); }

// Shared by both pause operations. The ad is requested before time is stopped and the panel
// opened.
void Qor_GameHandler::pauseGame() {
    playClickSound();
    runtime().analytics().logEvent("Level pause");
    logError("analytics event \"Level pause\" logged");
    if (admanager* ads = admanager::instance.get()) ads->ShowGenericVideoAd();
    runtime().time().setTimeScale(0.0F);
    setActive(Game_Elements.PauseMenu, true, "Game_Elements.PauseMenu");
}

// The player did not press pause: the mission waits on its pause panel
// without the button's click, event or interstitial.
void Qor_GameHandler::movedToBackground() {
    // After an outcome the result panel is in charge, and while leaving a delayed reload may be
    // pending, so time is not stopped in either case.
    if (outcome_ != Outcome::Playing || leaving_) return;
    runtime().time().setTimeScale(0.0F);
    setActive(Game_Elements.PauseMenu, true, "Game_Elements.PauseMenu");
}

void Qor_GameHandler::resume() {
    playClickSound();
    // Undoes both ways of pausing, the button and the move to the background.
    runtime().time().setTimeScale(1.0F);
    setActive(Game_Elements.PauseMenu, false, "Game_Elements.PauseMenu");
}

void Qor_GameHandler::ShowInterstitialAds() {
    if (admanager* ads = admanager::instance.get()) ads->ShowGenericVideoAd();
}

void Qor_GameHandler::ShowInterstitialAdsP() {}

void Qor_GameHandler::ShowAd() {}

void Qor_GameHandler::Graphics() {
    const Slider* slider = Graphic.get();
    if (slider == nullptr) {
        reportMissing("Graphic");
        return;
    }
    applyGraphicsSlider(runtime(), slider->value());
}

void Qor_GameHandler::Btn_Sound() {
    // The first slider decides when it sits at an end; otherwise the second one.
    auto apply = [this](const Slider& slider) {
        // Returns true when the slider decided the volume, which takes an exact 0 or 1. With the
        // first at 1 and the second at 0 the volume is 1; with the first at 0.4 the second
        // decides; with both in between, the volume stays as it was.
        if (slider.value() == 0.0F) {
            runtime().audio().setListenerVolume(0.0F);
            return true;
        }
        if (slider.value() == 1.0F) {
            runtime().audio().setListenerVolume(1.0F);
            return true;
        }
        return false;
    };
    if (const Slider* first = Button_Sound.get()) {
        // A first slider that is not set is reported, and the second one is still tried.
        if (apply(*first)) return;
    } else {
        reportMissing("Button_Sound");
    }
    if (const Slider* second = Gameplay_Sound.get()) {
        apply(*second);
    } else {
        reportMissing("Gameplay_Sound");
    }
}

// ---- helpers

int Qor_GameHandler::storedMode() const { return runtime().prefs().getInt(kModeKey, 0); }

// Modes 1, 2 and the sandbox share one list, and mode 3 has its own. Another mode gives null,
// which missionAt() passes on without a message, since such a mode has no missions.
std::vector<Mission_Data>* Qor_GameHandler::missionList(int mode) {
    if (mode == 1 || mode == 2 || mode == kSandboxMode) return &Missions;
    if (mode == 3) return &MissionsFlying;
    return nullptr;
}

Mission_Data* Qor_GameHandler::missionAt(int mode, int index, const char* step) {
    std::vector<Mission_Data>* list = missionList(mode);
    if (list == nullptr) return nullptr;
    // Both ends are tested because the index comes from stored data: with 5 entries, -1 and 5 are
    // refused and 0 to 4 accepted.
    if (index < 0 || index >= static_cast<int>(list->size())) {
        logError(std::string("Qor_GameHandler: ") + step + ": mission index " + std::to_string(index) + " is outside " +
                 (mode == 3 ? "MissionsFlying" : "Missions") + " (" + std::to_string(list->size()) + " entries) of " +
                 object().path() + "; that part of the mission is skipped");
        return nullptr;
    }
    // Points into the list itself, so writes such as the doubled reward change the scene's copy.
    // The pointer holds only until the list is resized.
    return &(*list)[static_cast<std::size_t>(index)];
}

// An unset reference costs its own step only: it is reported under the given field name and the
// mission goes on. setLabel() works the same way.
void Qor_GameHandler::setActive(const Handle<SceneObject>& object, bool active, const char* field) {
    if (SceneObject* o = object.get()) {
        o->setActive(active);
    } else {
        reportMissing(field);
    }
}

void Qor_GameHandler::setLabel(const Handle<Label>& label, const std::string& text, const char* field) {
    if (Label* l = label.get()) {
        l->text = text;
    } else {
        reportMissing(field);
    }
}

void Qor_GameHandler::reportMissing(const char* field) { refs_.report(*this, field, "is not set; skipped"); }

}  // namespace wh
