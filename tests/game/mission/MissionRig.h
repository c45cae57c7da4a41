/*
 * Builds a mission scene through the test engine without loading any content. makeMissionRig
 * creates the objects, wires handles to them into the controller's fields and returns raw pointers
 * to the same objects, so a test can drive the controller and check the results from outside.
 * setProgress writes to the engine's preferences and to the Qor_SecretData singleton, not to the
 * rig, so it needs no rig to work on. makeSoundHandler and makeReadyFacade each add a separate
 * root object for tests that want sound or ads.
 */
#pragma once
// A small gameplay scene built in code for the mission controller tests: a
// controller with its panels, a few vehicles and missions, and optionally the
// sound handler and the ad facade. Also a log listener and a scene file with
// the same parts for the tests that reload the scene.

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "game/frontend/Qor_SoundHandler.h"
#include "game/mission/Qor_GameHandler.h"
#include "game/monetisation/admanager.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/audio.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "support/LogLines.h"
#include "support/TestEngine.h"

namespace wh::test {

// Notes where its object stood when it was activated, so tests can tell
// "placed, then activated" from "activated, then placed".
class ActivationProbe : public Component {
public:
    static constexpr const char* kTypeName = "ActivationProbe";
    // One entry per activation, oldest first; an empty list means the object was never activated.
    std::vector<Vec3> activatedAt;
    void activated() override { activatedAt.push_back(transform().position()); }
};

inline constexpr float kStep = 0.25F;  // exact in binary, so timer ticks land on whole seconds
inline constexpr const char* kClickClip = "click";

// Rounds to the nearest whole number of steps: 1.0 s gives 4.5, cut to 4 frames, while 0.3 s gives
// 1.7, cut to 1. Anything under half a step (0.125 s) runs no frame at all.
inline void advance(TestEngine& t, double seconds) {
    const int n = static_cast<int>(seconds / kStep + 0.5);
    t.frames(n, kStep);
}

inline int clickCount(TestEngine& t) {
    const auto& shots = t.runtime().audio().oneShots();
    return static_cast<int>(
        std::count_if(shots.begin(), shots.end(), [](const Audio::OneShot& s) { return s.clip == kClickClip; }));
}

// False both when no overlay is up and when the one showing is a rewarded video. The overlay is
// tested before it is read.
inline bool interstitialUp(TestEngine& t) {
    const auto overlay = t.ads().currentOverlay();
    return overlay && !overlay->rewarded();
}

// Mission 0 spawns at (10, 0, 5) and mission 2 at (30, 0, 5). The flying points lie at x = 0 and y
// = 50 and the parked vehicles at x = -1, so a position alone tells which point was used.
inline Vec3 spawnPosition(int mission) { return Vec3(10.0F * static_cast<float>(mission + 1), 0.0F, 5.0F); }
inline Vec3 flyingSpawnPosition(int mission) { return Vec3(0.0F, 50.0F, 10.0F * static_cast<float>(mission + 1)); }

// The defaults give an untimed mission without reward or objective text. addMissions copies each
// field over unchanged, so minutes and seconds are not normalised here.
struct MissionSetup {
    bool timed = false;
    int minutes = 0;
    int seconds = 0;
    bool reward = false;
    int coins = 0;
    int gems = 0;
    std::string objective = {};
};

// The rig owns nothing: these pointers are good only while the scene objects they point to exist.
struct MissionRig {
    SceneObject* root = nullptr;
    Qor_GameHandler* controller = nullptr;
    // In the order of the controller's players list, so one index serves both.
    std::vector<SceneObject*> vehicles;
    std::vector<SceneObject*> content;        // Missions[i].MissionObject
    std::vector<SceneObject*> flyingContent;  // MissionsFlying[i].MissionObject
    SceneObject* coinsLine = nullptr;
    SceneObject* gemsLine = nullptr;
    Label* gemAmount = nullptr;
    Label* coinAmount = nullptr;
    SceneObject* loseText = nullptr;
    SceneObject* lose = nullptr;
    SceneObject* accomplishText = nullptr;
    SceneObject* accomplish = nullptr;
    SceneObject* doubleButton = nullptr;
    SceneObject* pauseMenu = nullptr;
    SceneObject* loading = nullptr;
    SceneObject* timer = nullptr;
    Label* timerText = nullptr;
    SceneObject* objectivePanel = nullptr;
    Label* objectiveText = nullptr;
    Label* gold = nullptr;
    Label* times = nullptr;
    SceneObject* text = nullptr;
    SceneObject* coinBar = nullptr;
    Slider* graphic = nullptr;
    Slider* buttonSound = nullptr;
    Slider* gameplaySound = nullptr;

    // The index must be within vehicles and the vehicle must still carry the probe makeMissionRig
    // gave it; neither is checked.
    ActivationProbe& probe(int vehicle) const {
        return *vehicles[static_cast<std::size_t>(vehicle)]->find<ActivationProbe>();
    }
    // Reads the object itself, so it recognises null and an object marked for destruction, but the
    // pointer must still refer to valid memory.
    bool exists(const SceneObject* o) const { return o != nullptr && !o->destroying(); }
};

// By default the two playable counts match the lengths of the two lists. They are not derived from
// them: a test that passes a longer or shorter list sets the count as well.
struct RigOptions {
    int vehicles = 3;
    std::vector<MissionSetup> missions = {{}, {}, {}};
    std::vector<MissionSetup> flying = {{}, {}};
    int missionCanPlay = 3;
    int flyingMissionPlay = 2;
};

// The controller's start-up runs on the next frame; fields may still be
// changed until then.
inline MissionRig makeMissionRig(TestEngine& t, const RigOptions& options = {}) {
    MissionRig r;
    r.root = &t.object("GameHandler");
    // Without a parent the object goes under the GameHandler root.
    auto obj = [&](const std::string& name, SceneObject* parent = nullptr) {
        return &t.object(name, parent != nullptr ? parent : r.root);
    };
    for (int i = 0; i < options.vehicles; ++i) {
        SceneObject* v = obj("Vehicle" + std::to_string(i));
        // Off and parked before the probe goes on, so the entries in activatedAt come from later
        // activations.
        v->setActive(false);
        v->transform().setPosition(Vec3(-1.0F, 0.0F, static_cast<float>(-i)));
        v->addComponent<ActivationProbe>();
        r.vehicles.push_back(v);
    }
    Qor_GameHandler& c = r.root->addComponent<Qor_GameHandler>();
    c.MissionCanPlay = options.missionCanPlay;
    c.FlyingMissionPlay = options.flyingMissionPlay;
    // Same order as r.vehicles, which keeps probe(i) on the controller's vehicle i.
    for (SceneObject* v : r.vehicles) c.players.push_back(v->handle());
    // Fills the controller's list and the rig's list in step, so content[i] is the MissionObject
    // of list[i]. The position comes through a plain function pointer, which lets career and
    // flying missions share this code.
    auto addMissions = [&](const std::vector<MissionSetup>& setups, std::vector<Mission_Data>& list,
                           std::vector<SceneObject*>& content, const char* prefix, Vec3 (*where)(int)) {
        for (std::size_t i = 0; i < setups.size(); ++i) {
            const MissionSetup& s = setups[i];
            SceneObject* root = obj(std::string(prefix) + std::to_string(i));
            // Content starts switched off, so a test can see which mission gets switched on.
            root->setActive(false);
            // The spawn point sits beside the content, not below it, so it does not share the
            // content's inactive state.
            SceneObject* spawn = obj(std::string(prefix) + "Spawn" + std::to_string(i));
            spawn->transform().setPosition(where(static_cast<int>(i)));
            // 30 degrees for mission 0, 60 for mission 1, 90 for mission 2: a vehicle placed
            // without taking over the rotation stands out.
            spawn->transform().setRotation(eulerDegrees(Vec3(0.0F, 30.0F * static_cast<float>(i + 1), 0.0F)));
            Mission_Data m;
            m.MissionObject = root->handle();
            m.PlayerSpawnPoint = spawn->handle();
            m.Objectives = s.objective;
            m.isTimeBased = s.timed;
            m.Minutes = s.minutes;
            m.Seconds = s.seconds;
            m.isRewardBase = s.reward;
            m.coinReward = s.coins;
            m.gemReward = s.gems;
            list.push_back(m);
            content.push_back(root);
        }
    };
    addMissions(options.missions, c.Missions, r.content, "Mission", &spawnPosition);
    addMissions(options.flying, c.MissionsFlying, r.flyingContent, "Flying", &flyingSpawnPosition);

    SceneObject* canvas = obj("Canvas");
    // Sets only the object's own flag. Children added later with t.object keep theirs, so the coin
    // and gem lines below are hidden through their panel and not by themselves.
    auto ui = [&](const char* name, bool active) {
        SceneObject* o = obj(name, canvas);
        o->setActive(active);
        return o;
    };
    // A reference, so the assignments below land in the controller.
    Game_Arrtitributes& g = c.Game_Elements;
    r.accomplish = ui("MissionAccomplish", false);
    r.coinsLine = &t.object("CoinsLine", r.accomplish);
    r.gemsLine = &t.object("GemsLine", r.accomplish);
    r.coinAmount = &t.object("CoinAmount", r.coinsLine).addComponent<Label>();
    r.gemAmount = &t.object("GemAmount", r.gemsLine).addComponent<Label>();
    r.doubleButton = &t.object("DoubleYourReward", r.accomplish);
    r.accomplishText = ui("MissionAccomplishText", true);
    r.lose = ui("MissionLose", false);
    r.loseText = ui("MissionLoseText", true);
    r.pauseMenu = ui("PauseMenu", false);
    r.loading = ui("LoadingScreen", false);
    r.timer = ui("Timer", true);
    r.timerText = &t.object("Timer_txt", r.timer).addComponent<Label>();
    r.objectivePanel = ui("objectivePanel", false);
    r.objectiveText = &t.object("objectiveText", r.objectivePanel).addComponent<Label>();
    r.gold = &ui("Gold", true)->addComponent<Label>();
    r.times = &ui("times", true)->addComponent<Label>();
    r.text = ui("Text", true);
    r.coinBar = ui("CoinBar", true);
    r.graphic = &ui("Graphic", true)->addComponent<Slider>();
    r.buttonSound = &ui("Button_Sound", true)->addComponent<Slider>();
    r.gameplaySound = &ui("Gameplay_Sound", true)->addComponent<Slider>();
    // These sliders have to take fractions such as 0.5.
    for (Slider* s : {r.graphic, r.buttonSound, r.gameplaySound}) s->wholeNumbers = false;

    // From here on the controller gets handles to the objects the rig points at. A new element
    // needs both: the pointer in the rig and the handle in Game_Elements or on the controller.
    g.gameCompleteRewardCoinsObj = r.coinsLine->handle();
    g.gameCompleteRewardGemsObj = r.gemsLine->handle();
    g.MissionAccomplishGem = r.gemAmount->handle<Label>();
    g.MissionAccomplishReward = r.coinAmount->handle<Label>();
    g.MissionLoseText = r.loseText->handle();
    g.MissionLose = r.lose->handle();
    g.MissionAccomplishText = r.accomplishText->handle();
    g.MissionAccomplish = r.accomplish->handle();
    g.DoubleYourReward = r.doubleButton->handle();
    g.PauseMenu = r.pauseMenu->handle();
    g.LoadingScreen = r.loading->handle();
    g.Timer = r.timer->handle();
    g.Timer_txt = r.timerText->handle<Label>();
    g.objectivePanel = r.objectivePanel->handle();
    g.objectiveText = r.objectiveText->handle<Label>();
    c.Gold = r.gold->handle<Label>();
    c.times = r.times->handle<Label>();
    c.Text = r.text->handle();
    c.CoinBar = r.coinBar->handle();
    c.Graphic = r.graphic->handle<Slider>();
    c.Button_Sound = r.buttonSound->handle<Slider>();
    c.Gameplay_Sound = r.gameplaySound->handle<Slider>();
    r.controller = &c;
    return r;
}

// Mode, current mission, vehicle and progress as level and vehicle selection leave them.
struct Progress {
    int mode = 1;  // 0: no "Mode" key at all
    int mission = 0;
    int vehicle = 0;
    // The two level values start at 1, while mission and vehicle are indices from 0.
    int level = 1;
    int levelFlying = 1;
};

inline void setProgress(TestEngine& t, const Progress& p) {
    KeyValueStore& store = t.runtime().prefs();
    // Zero only skips the write. A "Mode" key already in the store stays, so the case without a
    // key needs a store that never had one.
    if (p.mode != 0) store.setInt("Mode", p.mode);
    Qor_SecretData& data = Qor_SecretData::Instance();
    data.CurrentMission = p.mission;
    data.finalPlayer(p.vehicle);
    data.Mission(p.level);
    data.MissionFlying(p.levelFlying);
}

struct SoundRig {
    Qor_SoundHandler* handler = nullptr;
    SceneObject* menuMusic = nullptr;
    SceneObject* playMusic = nullptr;
};

inline SoundRig makeSoundHandler(TestEngine& t) {
    SoundRig r;
    SceneObject& root = t.object("SoundHandler");
    auto& source = root.addComponent<SoundSource>();
    // Keeps the source from playing merely because its object is active.
    source.playWhileActive = false;
    r.menuMusic = &t.object("MenuMusic", &root);
    r.playMusic = &t.object("GamePlayMusic", &root);
    r.handler = &root.addComponent<Qor_SoundHandler>();
    // The same clip name clickCount looks for, which is how a test hears a button press.
    r.handler->btnMusic = AudioClip{kClickClip};
    r.handler->musicSource = source.handle<SoundSource>();
    r.handler->GameMenuMusic = r.menuMusic->handle();
    r.handler->GamePlayMusic = r.playMusic->handle();
    return r;
}

// An initialised facade with an interstitial and a rewarded video ready.
inline admanager& makeReadyFacade(TestEngine& t, bool initialise = true) {
    SceneObject& o = t.object("Ads");
    admanager& ads = o.addComponent<admanager>();
    // Passing false leaves the component added but not initialised, for tests that make that call
    // themselves.
    if (initialise) {
        ads.Initialization();
        // Four frames of 0.25 s give the ads one second of game time to become ready.
        t.frames(4, kStep);
    }
    return ads;
}

}  // namespace wh::test
