/*
 * Each builder creates its objects through the TestEngine, adds the component to be tested,
 * connects its handle fields and returns a plain struct of raw pointers to the same objects. A
 * test can then act through the component and check the objects directly. No builder runs a frame,
 * so a caller can still change fields or stored values before it steps the engine. The sound
 * handler and clickCount share one clip name, which is how a button click becomes countable.
 */
#pragma once
// Small scenes built in code for the front-end tests: a sound handler with its
// music, a fully wired main menu, a quality-button panel, and a log listener.

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "game/frontend/Qor_GraphicsVariations.h"
#include "game/frontend/Qor_Menu.h"
#include "game/frontend/Qor_SoundHandler.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "support/LogLines.h"
#include "support/TestEngine.h"

namespace wh::test {

// Both the handler's button sound and the filter in clickCount use this name; if they differed,
// the count would stay at 0.
inline constexpr const char* kClickClip = "click";

// How many times the click clip has been played in this run.
inline int clickCount(TestEngine& t) {
    // The one-shot list covers the whole run and is not cleared here, so tests take a count before
    // an action and compare the difference afterwards.
    const auto& shots = t.runtime().audio().oneShots();
    return static_cast<int>(
        std::count_if(shots.begin(), shots.end(), [](const Audio::OneShot& s) { return s.clip == kClickClip; }));
}

// The pointers are borrowed from the engine's scene and stay usable only while those objects live.
// The rig frees nothing.
struct SoundRig {
    SceneObject* root = nullptr;
    SceneObject* menuMusic = nullptr;
    SceneObject* playMusic = nullptr;
    Qor_SoundHandler* handler = nullptr;
};

// A sound handler object named name, with its source and two music players as children.
inline SoundRig makeSoundHandler(TestEngine& t, const std::string& name = "SoundHandler") {
    SoundRig r;
    r.root = &t.object(name);
    auto& source = r.root->addComponent<SoundSource>();
    source.playWhileActive = false;
    r.menuMusic = &t.object("MenuMusic", r.root);
    r.playMusic = &t.object("GamePlayMusic", r.root);
    // The handler is added first and its fields are set straight after. That is in time because no
    // frame runs in between.
    r.handler = &r.root->addComponent<Qor_SoundHandler>();
    r.handler->btnMusic = AudioClip{kClickClip};
    r.handler->musicSource = source.handle<SoundSource>();
    r.handler->GameMenuMusic = r.menuMusic->handle();
    r.handler->GamePlayMusic = r.playMusic->handle();
    return r;
}

// A main menu with every field set; panels and badges start active.
struct MenuRig {
    SceneObject* root = nullptr;
    Qor_Menu* menu = nullptr;
    SceneObject* gameMenu = nullptr;
    SceneObject* settings = nullptr;
    SceneObject* exitDialogue = nullptr;
    SceneObject* shop = nullptr;
    SceneObject* loading = nullptr;
    SceneObject* soundOnBtn = nullptr;
    SceneObject* soundOffBtn = nullptr;
    Slider* gameplaySound = nullptr;
    Slider* sound = nullptr;
    Slider* graphic = nullptr;
    Label* removeText = nullptr;
    Label* playersText = nullptr;
    Label* levelsText = nullptr;
    Label* allText = nullptr;
    SceneObject* inAppRemove = nullptr;
    SceneObject* inAppPlayer = nullptr;
    SceneObject* inAppLevels = nullptr;
    SceneObject* inAppAll = nullptr;
    Button* buttonRemoveAd = nullptr;
    Button* buttonAllPlayer = nullptr;
};

// The default delay of 2 seconds is what the play test measures against, so changing it here means
// changing the times there.
inline MenuRig makeMenu(TestEngine& t, Scenes next = Scenes::Qor_PlayerSelection, float timeToSwitch = 2.0F) {
    MenuRig r;
    r.root = &t.object("Menu");
    // Every part of the menu is a child object of the root. Sliders, labels and buttons each get
    // an object of their own, and the rig then keeps the pointer to the component instead of the
    // object.
    auto obj = [&](const char* name) { return &t.object(name, r.root); };
    r.gameMenu = obj("Game_Menu");
    r.settings = obj("SettingDialogue");
    r.exitDialogue = obj("ExitDialogue");
    r.shop = obj("Shop");
    r.loading = obj("LoadingScreen");
    r.soundOnBtn = obj("soundOnBtn");
    r.soundOffBtn = obj("soundOffBtn");
    r.gameplaySound = &obj("Gameplay_Sound")->addComponent<Slider>();
    r.sound = &obj("Sound")->addComponent<Slider>();
    r.graphic = &obj("Graphic")->addComponent<Slider>();
    r.removeText = &obj("Remove_Text")->addComponent<Label>();
    r.playersText = &obj("Plyers_Text")->addComponent<Label>();
    r.levelsText = &obj("levels_Text")->addComponent<Label>();
    r.allText = &obj("All_Text")->addComponent<Label>();
    r.inAppRemove = obj("InAppRemove_");
    r.inAppPlayer = obj("InAppPlAYER");
    r.inAppLevels = obj("InAppLevels");
    r.inAppAll = obj("InAppall");
    r.buttonRemoveAd = &obj("ButtonRemoveAd")->addComponent<Button>();
    r.buttonAllPlayer = &obj("ButtonAllPlyaer")->addComponent<Button>();

    // The menu comes after all the objects it refers to, and its handles are filled before any
    // frame runs. A test that wants a missing reference resets the handle between this call and
    // the first frame.
    Qor_Menu& m = r.root->addComponent<Qor_Menu>();
    m.TimetoSwitch = timeToSwitch;
    m.NextScene = next;
    // The menu holds handles while the rig holds raw pointers to the same objects, so a change the
    // menu makes through a handle can be read through the rig. A new reference field needs a line
    // here as well as an object above.
    m.Game_Menu = r.gameMenu->handle();
    m.SettingDialogue = r.settings->handle();
    m.ExitDialogue = r.exitDialogue->handle();
    m.Shop = r.shop->handle();
    m.LoadingScreen = r.loading->handle();
    m.soundOnBtn = r.soundOnBtn->handle();
    m.soundOffBtn = r.soundOffBtn->handle();
    m.Gameplay_Sound = r.gameplaySound->handle<Slider>();
    m.Sound = r.sound->handle<Slider>();
    m.Graphic = r.graphic->handle<Slider>();
    m.Remove_Text = r.removeText->handle<Label>();
    m.Plyers_Text = r.playersText->handle<Label>();
    m.levels_Text = r.levelsText->handle<Label>();
    m.All_Text = r.allText->handle<Label>();
    m.InAppRemove_ = r.inAppRemove->handle();
    m.InAppPlAYER = r.inAppPlayer->handle();
    m.InAppLevels = r.inAppLevels->handle();
    m.InAppall = r.inAppAll->handle();
    m.ButtonRemoveAd = r.buttonRemoveAd->handle<Button>();
    m.ButtonAllPlyaer = r.buttonAllPlayer->handle<Button>();
    r.menu = &m;
    return r;
}

// A quality-button panel, built inactive so that activating it applies the stored quality.
struct QualityRig {
    SceneObject* root = nullptr;
    Qor_GraphicsVariations* panel = nullptr;
    SceneObject* faces[3][2] = {};  // low, medium, high; entry 0 chosen, entry 1 plain

    // Which faces show, in the order low 0, low 1, medium 0, medium 1, high 0, high 1.
    std::vector<bool> shown() const {
        // The entry for faces[q][i] lands at index q * 2 + i, so the plain face of medium (q 1, i
        // 1) is entry 3.
        std::vector<bool> out;
        for (const auto& pair : faces) {
            for (SceneObject* f : pair) out.push_back(f->ownActive());
        }
        return out;
    }
};

inline QualityRig makeQualityPanel(TestEngine& t) {
    QualityRig r;
    r.root = &t.object("Quality");
    // The root is switched off before the component is added, so the panel never sees an active
    // root until the test activates it.
    r.root->setActive(false);
    r.panel = &r.root->addComponent<Qor_GraphicsVariations>();
    const char* names[3] = {"Low", "Medium", "High"};
    // names and lists run in parallel and share the index q with faces, so all three must keep the
    // order low, medium, high.
    std::vector<Handle<SceneObject>>* lists[3] = {&r.panel->lowGraphic, &r.panel->mediumGraphic, &r.panel->highGraphic};
    for (int q = 0; q < 3; ++q) {
        for (int i = 0; i < 2; ++i) {
            // For q 1 and i 0 this makes "Medium0" and appends it to mediumGraphic. Pushing in the
            // order of i keeps the chosen face at entry 0 of each list, matching faces.
            r.faces[q][i] = &t.object(std::string(names[q]) + std::to_string(i), r.root);
            lists[q]->push_back(r.faces[q][i]->handle());
        }
    }
    return r;
}

}  // namespace wh::test
