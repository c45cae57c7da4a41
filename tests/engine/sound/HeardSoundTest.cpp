// What the game sounds like, heard through OpenAL Soft's wave-file output:
// the horn while it is held, the engine note climbing through the gears, the sound
// switch, and the pause that holds the game world but not the interface.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/sound/VehicleSound.h"
#include "engine/sound/WaveRecording.h"
#include "engine/vehicle/VehicleControls.h"
#include "game/frontend/FrontendRig.h"
#include "game/mission/GameManger_.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace wh::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kHornHz = 420.0;    // the horn's lower note (art/sound)
constexpr double kClickHz = 1800.0;  // the click's note
constexpr double kCar0IdleHz = 38.0;
constexpr double kQuiet = 0.002;

class HeardTest : public ::testing::Test {
protected:
    HeardTest() : HeardTest(false) {}
    // Without physics, bodies keep the velocities the tests give them.
    explicit HeardTest(bool physics) {
        WaveRecording::configure();
        TestEngineOptions o;
        o.realContent = true;  // the game's own sound files
        o.sound = true;
        o.physics = physics;
        // The file starts when the device opens, early in the engine's construction.
        start = Clock::now();
        t = std::make_unique<TestEngine>(o);
    }
    // Closes the device, so the file is complete, and reads it. The file ends
    // when the device closes, which places the test's times in it.
    void finish() {
        ASSERT_TRUE(t->engine().sound().hasDevice()) << "the wave output did not open";
        const double closedAt = std::chrono::duration<double>(Clock::now() - start).count();
        t.reset();
        ASSERT_TRUE(heard.read()) << WaveRecording::file();
        shift = heard.seconds() - closedAt;
    }
    // The recording between two times of the test (seconds from its start).
    double level(double hz, double from, double to) const { return heard.levelAt(hz, from + shift, to + shift); }
    double loudness(double from, double to) const { return heard.loudness(from + shift, to + shift); }
    double dominantHz(double from, double to) const { return heard.dominantHz(from + shift, to + shift, 20.0, 400.0); }
    void until(double seconds) { playUntil(*t, start, seconds); }
    SoundSource& source(const std::string& name, const std::string& clip, SceneObject* parent = nullptr) {
        SceneObject& o = t->object(name, parent);
        auto& s = o.addComponent<SoundSource>();
        s.clip = AudioClip{clip};
        return s;
    }
    void refresh(SceneObject& o) { t->engine().tree().refresh(o); }

    std::unique_ptr<TestEngine> t;
    Clock::time_point start;
    WaveRecording heard;
    double shift = 0.0;
};

TEST_F(HeardTest, HoldingTheHornSoundsItsNoteAndLettingGoStopsIt) {
    SceneObject& buttonObject = t->object("HornButton");
    auto& button = buttonObject.addComponent<OnScreenButton>();
    button.control = Control::Horn;
    SoundSource& horn = source("Horn", "horn");
    horn.object().setActive(false);
    SceneObject& managerObject = t->object("GameManager");
    auto& manager = managerObject.addComponent<GameManger_>();
    manager.hornButton = button.handle<OnScreenButton>();
    manager.TruckSound = horn.object().handle();
    for (SceneObject* o : {&buttonObject, &horn.object(), &managerObject}) refresh(*o);

    until(0.5);
    button.setPressed(true);
    until(1.3);
    button.setPressed(false);
    until(2.0);
    finish();

    EXPECT_LT(level(kHornHz, 0.05, 0.4), kQuiet) << "not before it is pressed";
    EXPECT_GT(level(kHornHz, 0.75, 1.2), 0.03) << "while held";
    EXPECT_GT(level(kHornHz, 0.75, 1.2), 5.0 * level(kHornHz - 60.0, 0.75, 1.2)) << "the energy is at the horn's note";
    EXPECT_LT(level(kHornHz, 1.6, 2.0), kQuiet) << "released, it stops";
}

class HeardDrivingTest : public HeardTest {
protected:
    HeardDrivingTest() : HeardTest(true) {}
};

TEST_F(HeardDrivingTest, WithTheGasHeldTheEngineNoteClimbsThroughTheGears) {
    SceneObject& ground = t->object("Ground");
    ground.transform().setPosition(Vec3(0.0F, -0.5F, 0.0F));
    ground.addComponent<Collider>().setSize(Vec3(2000.0F, 1.0F, 2000.0F));
    SceneObject& car = t->object("Car");
    car.transform().setPosition(Vec3(0.0F, 0.5F, -900.0F));
    car.addComponent<RigidBody>().mass = 1200.0F;
    auto& controller = car.addComponent<VehicleController>();
    controller.topSpeed = 30.0F;
    SceneObject& shell = t->object("Shell", &car);
    shell.transform().setLocalPosition(Vec3(0.0F));
    auto& box = shell.addComponent<Collider>();
    box.setCenter(Vec3(0.0F, 0.6F, 0.0F));
    box.setSize(Vec3(1.8F, 1.2F, 4.2F));
    auto& sound = car.addComponent<VehicleSound>();
    for (const char* part : {"idle", "mid", "high"}) {
        SoundSource& loop = source(std::string("Engine-") + part, std::string("car0-engine-") + part, &car);
        loop.volume = 0.0F;
        Handle<SoundSource>& field = part[0] == 'i'   ? sound.engineIdle
                                     : part[0] == 'm' ? sound.engineMid
                                                      : sound.engineHigh;
        field = loop.handle<SoundSource>();
    }
    for (SceneObject* o : {&ground, &car}) refresh(*o);

    until(1.0);
    t->engine().controls().input().setKey(Control::Gas, true);
    until(9.0);
    const int gear = controller.gear();
    finish();

    const double idle = dominantHz(0.3, 0.9);
    EXPECT_NEAR(idle, kCar0IdleHz, 4.0) << "standing, the idle loop at its own pitch";
    // The note in steps of a fifth of a second: it climbs, and each shift drops it.
    std::vector<double> note;
    for (double at = 1.2; at + 0.2 <= 9.0; at += 0.2) note.push_back(dominantHz(at, at + 0.2));
    int drops = 0;
    double highest = 0.0;
    for (std::size_t i = 1; i < note.size(); ++i) {
        if (note[i] < 0.85 * note[i - 1]) ++drops;
        highest = std::max(highest, note[i]);
    }
    EXPECT_GE(gear, 3) << "eight seconds of gas reach the third gear at least";
    EXPECT_GE(drops, gear - 1) << "every shift up is heard as a drop of the note";
    EXPECT_GT(highest, 4.0 * idle) << "near the top of a gear the note is far above idle";
}

TEST_F(HeardTest, TheSoundSwitchOffSilencesEverythingAndOnBringsItBack) {
    SoundRig sound = makeSoundHandler(*t);
    SoundSource& music = source("Music", "menu-music", sound.menuMusic);
    music.playsInPause = true;
    MenuRig rig = makeMenu(*t);
    refresh(*sound.root);
    refresh(*rig.root);

    until(0.8);
    rig.menu->soundOff();
    until(1.8);
    rig.menu->soundOn();
    until(2.5);
    finish();

    EXPECT_GT(loudness(0.3, 0.75), 0.02) << "the menu music plays";
    EXPECT_LT(loudness(1.05, 1.75), 1e-4) << "off: silence, the switch's own click included";
    EXPECT_GT(loudness(2.05, 2.5), 0.02) << "on again";
}

TEST_F(HeardTest, PauseHoldsTheGameWorldButNotThePauseMenusClick) {
    SoundSource& horn = source("Horn", "horn");
    horn.spatial = true;  // a sound of the world, at the listener's place
    SoundRig sound = makeSoundHandler(*t);
    sound.root->find<SoundSource>()->playsInPause = true;  // as the content has it
    refresh(horn.object());
    refresh(*sound.root);

    until(0.8);
    t->runtime().time().setTimeScale(0.0F);
    until(1.2);
    playClickSound();
    until(2.0);
    t->runtime().time().setTimeScale(1.0F);
    until(2.6);
    finish();

    EXPECT_GT(level(kHornHz, 0.3, 0.75), 0.03) << "the world sounds";
    EXPECT_LT(level(kHornHz, 1.05, 1.95), kQuiet) << "paused, it stands still";
    EXPECT_GT(level(kClickHz, 1.15, 1.55), 0.002) << "the pause menu's click is heard";
    EXPECT_GT(level(kClickHz, 1.15, 1.55), 10.0 * level(kClickHz, 1.6, 1.95)) << "once";
    EXPECT_GT(level(kHornHz, 2.25, 2.6), 0.03) << "resumed with the game";
}

}  // namespace
}  // namespace wh::test
