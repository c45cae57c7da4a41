// Sound and graphics settings: the persistent sound handler, the click sound,
// the menu's sound switch and sliders, and the quality buttons.

#include <gtest/gtest.h>

#include "engine/store/Store.h"
#include "game/frontend/FrontendRig.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

// Checks how sound and quality choices travel between the controls, the store and the engine's
// audio and graphics state. One sound handler is shared through Qor_SoundHandler::instance and
// plays the clicks, so tests that count clicks create it before the menu or the quality panel. The
// menu reads and writes the "sound" key and the listener volume, while the quality panel does the
// same with "QualityLevel" and the graphics level. Many tests first set a value that no valid
// choice yields, so that a case which must change nothing can be told from one that sets
// something.
constexpr const char* kEmptyScene = R"({"objects": [{"name": "Here"}]})";

// Two scenes that each carry their own sound handler with its music players.
std::string sceneWithHandler(const std::string& handlerName) {
    // The name is pasted into the object and into its absolute paths, which must agree: HandlerA
    // needs /HandlerA/Play and /HandlerA/Menu. Both players start inactive, so one found active
    // was switched on by the handler.
    return R"({"objects": [{"name": ")" + handlerName + R"(", "components": [
        {"type": "SoundSource", "playWhileActive": false},
        {"type": "Qor_SoundHandler", "btnMusic": "click", "musicSource": "/)" +
           handlerName + R"(",
         "GamePlayMusic": "/)" +
           handlerName + R"(/Play", "GameMenuMusic": "/)" + handlerName + R"(/Menu"}],
      "children": [{"name": "Menu", "active": false}, {"name": "Play", "active": false}]}]})";
}

TEST(SoundHandlerTest, FirstHandlerKeepsPlayingAndLaterCopiesRemoveThemselves) {
    TestEngine t;
    t.writeFile("sounds/click.ogg", "");  // the scenes name it; silent runs never read it
    t.writeScene("First", sceneWithHandler("HandlerA"));
    t.writeScene("Second", sceneWithHandler("HandlerB"));
    ASSERT_TRUE(t.loadScene("First"));
    t.frame();
    SceneObject* a = t.scenes().find("HandlerA");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(Qor_SoundHandler::instance.get(), a->find<Qor_SoundHandler>());
    EXPECT_TRUE(t.scenes().findByPath("/HandlerA/Menu")->ownActive()) << "menu music from the first frame";
    EXPECT_FALSE(t.scenes().findByPath("/HandlerA/Play")->ownActive());

    // Gameplay music is chosen before the second load because a handler starts with menu music. If
    // the copy from Second ran that start on the survivor, the Menu player would be active again.
    Qor_SoundHandler::instance->playGamePlayMusic();
    ASSERT_TRUE(t.loadScene("Second"));
    t.frames(2);
    EXPECT_EQ(t.scenes().find("HandlerB"), nullptr);
    // Comparing with the pointer from the first scene shows that the same object lived through the
    // load, not a new one of the same name.
    EXPECT_EQ(t.scenes().find("HandlerA"), a);
    EXPECT_EQ(Qor_SoundHandler::instance.get(), a->find<Qor_SoundHandler>());
    // The copy did not switch the surviving music back to the menu.
    EXPECT_TRUE(t.scenes().findByPath("/HandlerA/Play")->ownActive());
    EXPECT_FALSE(t.scenes().findByPath("/HandlerA/Menu")->ownActive());

    Qor_SoundHandler::instance->playGameMenuMusic();
    EXPECT_TRUE(t.scenes().findByPath("/HandlerA/Menu")->ownActive());
    EXPECT_FALSE(t.scenes().findByPath("/HandlerA/Play")->ownActive());
}

TEST(SoundHandlerTest, ClickSoundPlaysOnTheMusicSourceOnlyWhileAHandlerExists) {
    TestEngine t;
    playClickSound();  // no handler: nothing, and nothing breaks
    EXPECT_EQ(clickCount(t), 0);
    auto rig = makeSoundHandler(t);
    playClickSound();
    ASSERT_EQ(clickCount(t), 1);
    EXPECT_EQ(t.runtime().audio().oneShots().back().source, "/SoundHandler");
    // A clip passed in directly replaces the default click sound, but is recorded as a one-shot in
    // the same way.
    rig.handler->btnclicksound_Onshot(AudioClip{"horn"});
    EXPECT_EQ(t.runtime().audio().oneShots().back().clip, "horn");
    t.scenes().destroy(*rig.root);
    t.frame();
    // With the handler destroyed, the call must be as harmless as it was before one existed, so
    // the count stays at 1.
    playClickSound();
    EXPECT_EQ(clickCount(t), 1);
}

class MenuSoundTest : public ::testing::Test {
protected:
    MenuSoundTest() : sound(makeSoundHandler(t)), rig(makeMenu(t)) { t.frame(); }
    Qor_Menu& menu() { return *rig.menu; }
    // Members are built in the order of their declaration, and the sound handler and the menu are
    // both made from this engine, so it has to come first. The handler comes before the menu so
    // that it exists when the menu starts in the constructor's frame.
    TestEngine t;
    SoundRig sound;
    MenuRig rig;
};

TEST(MenuStartSoundTest, StoredSoundSettingIsAppliedAtMenuStart) {
    struct Case {
        const char* stored;  // nullptr: no key
        float volume;
        const char* storedAfter;
        bool offButtonShows;
        int clicks;
    };
    // A missing key counts as "on" and is written to the store. An unknown text such as "loud" is
    // left in the store, and volume and buttons stay as they were, without a click.
    const Case cases[] = {{nullptr, 1.0F, "on", true, 1},
                          {"on", 1.0F, "on", true, 1},
                          {"off", 0.0F, "off", false, 1},
                          {"loud", 0.5F, "loud", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        TestEngine t;
        makeSoundHandler(t);
        if (c.stored != nullptr) t.store().setString("sound", c.stored);
        // Half volume is what neither "on" nor "off" would set, so the "loud" row can prove that
        // the volume was not touched.
        t.runtime().audio().setListenerVolume(0.5F);
        auto rig = makeMenu(t);
        t.frame();
        EXPECT_FLOAT_EQ(t.runtime().audio().listenerVolume(), c.volume);
        EXPECT_EQ(t.store().getString("sound"), c.storedAfter);
        if (c.clicks > 0) {
            // The visible button is the one that does the opposite.
            EXPECT_EQ(rig.soundOffBtn->ownActive(), c.offButtonShows);
            EXPECT_EQ(rig.soundOnBtn->ownActive(), !c.offButtonShows);
        } else {
            EXPECT_TRUE(rig.soundOffBtn->ownActive() && rig.soundOnBtn->ownActive()) << "untouched";
        }
        EXPECT_EQ(clickCount(t), c.clicks);
    }
}

TEST_F(MenuSoundTest, SwitchTogglesVolumeButtonsAndStoredSetting) {
    // The fixture stored no setting, so the menu has started with sound on and this call is a real
    // change.
    menu().soundOff();
    EXPECT_FLOAT_EQ(t.runtime().audio().listenerVolume(), 0.0F);
    EXPECT_EQ(t.store().getString("sound"), "off");
    EXPECT_TRUE(rig.soundOnBtn->ownActive());
    EXPECT_FALSE(rig.soundOffBtn->ownActive());
    menu().soundOn();
    EXPECT_FLOAT_EQ(t.runtime().audio().listenerVolume(), 1.0F);
    EXPECT_EQ(t.store().getString("sound"), "on");
    EXPECT_FALSE(rig.soundOnBtn->ownActive());
    EXPECT_TRUE(rig.soundOffBtn->ownActive());
}

TEST_F(MenuSoundTest, BothSoundSlidersFollowTheMenuTable) {
    struct Case {
        float value;
        float volume;
        const char* stored;
        const char* line;  // nullptr: no line, nothing changes
    };
    // Only the exact values 0, 1 and 2 act: 0 silences, while 1 and 2 both give full volume and
    // differ just in the line they log. A value between them, such as 0.5, must leave the volume
    // at 0.3 and the stored text at "unchanged".
    const Case cases[] = {{0.0F, 0.0F, "off", "Value is Zero..."},
                          {1.0F, 1.0F, "on", "Value is One..."},
                          {2.0F, 1.0F, "on", "Value is Two..."},
                          {0.5F, 0.3F, "unchanged", nullptr}};
    using Handler = void (Qor_Menu::*)();
    const std::pair<Handler, Slider*> sliders[] = {{&Qor_Menu::gameplay_sound, rig.gameplaySound},
                                                   {&Qor_Menu::main_menu_sound, rig.sound}};
    for (const auto& [handler, slider] : sliders) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.value);
            // Reset for every case, because the rows for 1 and 2 expect the same result. Without
            // it the second would pass even if its handler did nothing.
            t.store().setString("sound", "unchanged");
            t.runtime().audio().setListenerVolume(0.3F);
            // Whole-number mode is switched off so that 0.5 can stay 0.5, and the value is set
            // without notifying, so the handler runs only through the explicit call below.
            slider->wholeNumbers = false;
            slider->setValueWithoutNotify(c.value);
            // A new log for each case keeps lines from earlier cases out of the count. Both
            // sliders log the same texts, so a shared log would reach 2.
            LogLines log;
            (menu().*handler)();
            EXPECT_FLOAT_EQ(t.runtime().audio().listenerVolume(), c.volume);
            EXPECT_EQ(t.store().getString("sound"), c.stored);
            const auto infos = log.infos();
            if (c.line != nullptr) {
                EXPECT_EQ(std::count(infos.begin(), infos.end(), c.line), 1);
            } else {
                EXPECT_TRUE(infos.empty());
            }
        }
    }
}

TEST_F(MenuSoundTest, GraphicsSliderSelectsLevelsOneToThreeAndStoresNothing) {
    // The level is the slider value plus one for 0, 1 and 2. The value 1.5 matches none of them
    // and leaves the level at the 5 set before each case.
    const std::pair<float, int> cases[] = {{0.0F, 1}, {1.0F, 2}, {2.0F, 3}, {1.5F, 5}};
    // The fixture's menu start has already played a click, so the test compares with this count
    // and not with zero.
    const int clicksBefore = clickCount(t);
    for (const auto& [value, level] : cases) {
        SCOPED_TRACE(value);
        t.runtime().graphics().setQualityLevel(5);
        rig.graphic->wholeNumbers = false;
        rig.graphic->setValueWithoutNotify(value);
        menu().Graphics();
        EXPECT_EQ(t.runtime().graphics().qualityLevel(), level);
    }
    EXPECT_FALSE(t.store().hasKey("QualityLevel"));
    EXPECT_EQ(clickCount(t), clicksBefore);
}

TEST(QualityButtonsTest, ChoiceSetsLevelStoresTextClicksAndShowsItsFaces) {
    struct Case {
        int id;
        int level;
        const char* stored;  // nullptr: nothing stored
        std::vector<bool> faces;
    };
    // The faces come in pairs for low, medium and high. The chosen pair reads true, false and the
    // other two read false, true. Choice 1 thus gives false, true, true, false, false, true. An id
    // outside 0 to 2 leaves all six showing. The levels are 1, 3 and 4, unlike the slider's 1, 2
    // and 3.
    const std::vector<Case> cases = {{0, 1, "Low", {true, false, false, true, false, true}},
                                     {1, 3, "Medium", {false, true, true, false, false, true}},
                                     {2, 4, "High", {false, true, false, true, true, false}},
                                     {3, 5, nullptr, {true, true, true, true, true, true}},
                                     {-1, 5, nullptr, {true, true, true, true, true, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        TestEngine t;
        makeSoundHandler(t);
        auto rig = makeQualityPanel(t);
        t.runtime().graphics().setQualityLevel(5);
        rig.panel->Check_Graphic(c.id);
        EXPECT_EQ(t.runtime().graphics().qualityLevel(), c.level);
        if (c.stored != nullptr) {
            EXPECT_EQ(t.store().getString("QualityLevel"), c.stored);
        } else {
            EXPECT_FALSE(t.store().hasKey("QualityLevel"));
        }
        // The click belongs to a valid choice, just like the stored text: an unknown id causes
        // neither.
        EXPECT_EQ(clickCount(t), c.stored != nullptr ? 1 : 0);
        EXPECT_EQ(rig.shown(), c.faces);
    }
}

TEST(QualityButtonsTest, ActivationAppliesTheStoredQualitySilently) {
    struct Case {
        const char* stored;  // nullptr: first run
        int level;
        const char* storedAfter;
        int clicks;
        std::vector<bool> faces;
    };
    // Only the first run clicks: with no key the panel makes the choice "High" itself and stores
    // it. Known texts are applied without a click, and "Ultra" matches none, so its text, the
    // level and the faces stay as they were.
    const std::vector<Case> cases = {{nullptr, 4, "High", 1, {false, true, false, true, true, false}},
                                     {"Low", 1, "Low", 0, {true, false, false, true, false, true}},
                                     {"Medium", 3, "Medium", 0, {false, true, true, false, false, true}},
                                     {"High", 4, "High", 0, {false, true, false, true, true, false}},
                                     {"Ultra", 2, "Ultra", 0, {true, true, true, true, true, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        TestEngine t;
        makeSoundHandler(t);
        if (c.stored != nullptr) t.store().setString("QualityLevel", c.stored);
        // Level 2 belongs to none of the three choices, which use 1, 3 and 4, so finding it
        // afterwards means that nothing was applied.
        t.runtime().graphics().setQualityLevel(2);
        auto rig = makeQualityPanel(t);
        // No frame runs between this activation and the checks, so the stored quality has to be
        // applied during the activation itself.
        rig.root->setActive(true);
        EXPECT_EQ(t.runtime().graphics().qualityLevel(), c.level);
        EXPECT_EQ(t.store().getString("QualityLevel"), c.storedAfter);
        EXPECT_EQ(clickCount(t), c.clicks);
        EXPECT_EQ(rig.shown(), c.faces);
    }
}

TEST(QualityButtonsTest, MissingFaceIsReportedAndTheOthersAreStillSet) {
    TestEngine t;
    LogLines log;
    auto rig = makeQualityPanel(t);
    // Two kinds of gap are made: here the list is too short to have an entry 1, and below an entry
    // exists but is empty. Both must be reported by list name and index.
    rig.panel->mediumGraphic.resize(1);  // entry 1 missing
    rig.panel->highGraphic[0].reset();
    rig.panel->InIT_LowGraphics();
    EXPECT_EQ(log.errorsContaining("mediumGraphic[1] is not set"), 1);
    EXPECT_EQ(log.errorsContaining("highGraphic[0] is not set"), 1);
    // These four faces are the ones still reachable through the panel. They show that a gap in one
    // list stops neither the rest of that list nor the lists after it.
    EXPECT_TRUE(rig.faces[0][0]->ownActive());
    EXPECT_FALSE(rig.faces[0][1]->ownActive());
    EXPECT_FALSE(rig.faces[1][0]->ownActive());
    EXPECT_TRUE(rig.faces[2][1]->ownActive());
}

TEST(FirstRunTest, MenuStoresOnAndQualityPanelStoresHighWithOneClickEach) {
    TestEngine t;
    makeSoundHandler(t);
    makeMenu(t);
    t.frame();
    EXPECT_EQ(t.store().getString("sound"), "on");
    EXPECT_FLOAT_EQ(t.runtime().audio().listenerVolume(), 1.0F);
    EXPECT_EQ(clickCount(t), 1);
    auto rig = makeQualityPanel(t);
    rig.root->setActive(true);
    EXPECT_EQ(t.store().getString("QualityLevel"), "High");
    EXPECT_EQ(t.runtime().graphics().qualityLevel(), 4);
    // The count runs on from the menu's click, so 2 means that the quality panel added exactly
    // one.
    EXPECT_EQ(clickCount(t), 2);
    // A later activation applies the stored choice without a click.
    rig.root->setActive(false);
    rig.root->setActive(true);
    EXPECT_EQ(clickCount(t), 2);
}

TEST(SoundOffTest, StoredOffSilencesTheGameAtMenuStartAndLaterScenes) {
    TestEngine t;
    t.writeScene("Qor_PlayerSelection", kEmptyScene);
    auto sound = makeSoundHandler(t);
    // The handler must outlive the change of scene, as it does in the game, so that the volume is
    // checked with a handler still present.
    t.scenes().keepAcrossLoads(*sound.root);
    t.store().setString("sound", "off");
    auto rig = makeMenu(t, Scenes::Qor_PlayerSelection, 0.5F);
    t.frame();
    EXPECT_FLOAT_EQ(t.runtime().audio().listenerVolume(), 0.0F);
    EXPECT_TRUE(rig.soundOnBtn->ownActive());
    rig.menu->PlayBtn();
    t.runFor(1.0);
    ASSERT_EQ(t.scenes().activeSceneName(), "Qor_PlayerSelection");
    // The new scene holds no menu that could apply the setting again, so the silence must come
    // from the volume set at menu start and must survive the load.
    EXPECT_FLOAT_EQ(t.runtime().audio().listenerVolume(), 0.0F);
}

}  // namespace
}  // namespace wh::test
