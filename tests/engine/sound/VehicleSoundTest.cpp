// What a vehicle's sounds are told to do, frame by frame, without a sound
// device: the engine loops' mix and pitch, the tyres and the footsteps on the
// ground only, the thud, the water and the horn.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/sound/VehicleSound.h"
#include "engine/vehicle/VehicleControls.h"
#include "engine/vehicle/VehicleRigs.h"
#include "engine/vehicle/WaterSource.h"
#include "game/mission/GameManger_.h"
#include "platform/physics.h"
#include "platform/vehicle.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

constexpr float kFrame = 1.0F / 60.0F;

SoundSource& addSource(SceneObject& o, Handle<SoundSource>& field) {
    auto& s = o.addComponent<SoundSource>();
    field = s.handle<SoundSource>();
    return s;
}

// A car whose body is given its velocity each frame (high above any ground,
// so its wheels never touch and its gears follow the road speed alone),
// facing +z, with its three engine loops, tyres and impact sound.
class VehicleSoundTest : public ::testing::Test {
protected:
    VehicleSoundTest() : t(options()) {
        SceneObject& o = t.object("Car");
        o.transform().setPosition(Vec3(0.0F, 500.0F, 0.0F));
        body = &o.addComponent<RigidBody>();
        body->useGravity = false;
        controller = &o.addComponent<VehicleController>();
        controller->topSpeed = 30.0F;
        sound = &o.addComponent<VehicleSound>();
        idle = &addSource(t.object("EngineIdle", &o), sound->engineIdle);
        mid = &addSource(t.object("EngineMid", &o), sound->engineMid);
        high = &addSource(t.object("EngineHigh", &o), sound->engineHigh);
        impact = &addSource(t.object("Impact", &o), sound->impact);
        impact->clip = AudioClip{"collision-thud"};
        impact->loop = false;
        impact->playWhileActive = false;
        t.engine().tree().refresh(o);
    }
    static TestEngineOptions options() { return {}; }
    // Frames at a steady velocity, with the gas key held or not.
    void drive(Vec3 velocity, float seconds, bool gas = false) {
        t.engine().controls().input().setKey(Control::Gas, gas);
        for (float s = 0.0F; s < seconds; s += kFrame) {
            body->setVelocity(velocity);
            t.frame(kFrame);
        }
    }
    float power() const {
        return idle->volume * idle->volume + mid->volume * mid->volume + high->volume * high->volume;
    }
    std::size_t thuds() { return t.engine().sound().oneShots().size(); }

    TestEngine t;
    RigidBody* body = nullptr;
    VehicleController* controller = nullptr;
    VehicleSound* sound = nullptr;
    SoundSource* idle = nullptr;
    SoundSource* mid = nullptr;
    SoundSource* high = nullptr;
    SoundSource* impact = nullptr;
};

TEST_F(VehicleSoundTest, TheEngineLoopsBlendAndPitchWithTheEngineSpeed) {
    struct Case {
        float speed;  // metres per second forward, of a top speed of 30
        bool gas;
        int gear;
    };
    const Case cases[] = {
        {0.0F, false, 1}, {15.0F, false, 3}, {30.0F, false, 5}, {-5.0F, false, 1},  // reversing: first gear
        {0.0F, true, 1},  {25.0F, true, 5},
    };
    for (const Case& c : cases) {
        drive(Vec3(0.0F, 0.0F, c.speed), 2.0F, c.gas);
        const float target = std::max(VehicleSound::kIdleAt, controller->engineSpeed());
        EXPECT_EQ(controller->gear(), c.gear) << c.speed << " m/s";
        EXPECT_NEAR(sound->engineSpeed(), target, 1e-3F) << c.speed << " m/s, settled";
        const std::pair<SoundSource*, float> loops[] = {
            {idle, VehicleSound::kIdleAt}, {mid, VehicleSound::kMidAt}, {high, VehicleSound::kHighAt}};
        for (const auto& [s, recordedAt] : loops) {
            // Every loop that is heard is pitched to the same engine speed.
            if (s->volume > 0.0F) {
                EXPECT_NEAR(s->pitch * recordedAt, target, 1e-3F) << s->object().name();
            }
        }
        if (c.speed == 0.0F) {
            EXPECT_GT(idle->volume, std::max(mid->volume, high->volume)) << "standing, the idle loop leads";
        }
        // The crossfade keeps the power steady between loops; the gas adds to it.
        EXPECT_NEAR(power(), c.gas ? 1.0F : 0.49F, 1e-3F) << c.speed;
    }
}

TEST_F(VehicleSoundTest, TheEngineClimbsAndFallsOverTimeAndTheThrottleMakesItLouder) {
    drive(Vec3(0.0F), 1.0F);
    const float idlePower = power();
    drive(Vec3(0.0F, 0.0F, 30.0F), kFrame);
    EXPECT_LT(sound->engineSpeed(), 0.25F) << "one frame later the engine has barely risen";
    drive(Vec3(0.0F, 0.0F, 30.0F), 1.0F);
    const float fast = sound->engineSpeed();
    EXPECT_GT(fast, 0.8F) << "in top gear at the top speed";
    drive(Vec3(0.0F), kFrame);
    EXPECT_GT(sound->engineSpeed(), fast - 0.05F) << "and falls back gradually";

    drive(Vec3(0.0F), 1.0F, true);
    EXPECT_GT(power(), 1.5F * idlePower) << "revving on the spot is louder than idling";
    controller->setEnabled(false);
    drive(Vec3(0.0F), 1.0F, true);
    EXPECT_EQ(power(), 0.0F) << "a vehicle nobody drives has its engine off";
}

TEST_F(VehicleSoundTest, AnImpactThudsAsLoudAsItsForceOncePerKnock) {
    drive(Vec3(0.0F, 0.0F, 5.0F), 0.5F);
    EXPECT_EQ(thuds(), 0U) << "steady driving makes no thud";
    drive(Vec3(0.0F, 0.0F, 1.0F), 0.1F);  // 4 m/s lost at once: a knock
    ASSERT_EQ(thuds(), 1U);
    drive(Vec3(0.0F, 0.0F, 15.0F), kFrame);  // a rebound straight after: the same knock
    EXPECT_EQ(thuds(), 1U);
    drive(Vec3(0.0F, 0.0F, 15.0F), 0.5F);
    drive(Vec3(0.0F), 0.5F);  // 15 m/s lost at once: a crash
    ASSERT_EQ(thuds(), 2U);
    const auto& shots = t.engine().sound().oneShots();
    EXPECT_EQ(shots[0].clip, "collision-thud");
    EXPECT_EQ(shots[0].source, "/Car/Impact");
    EXPECT_LT(shots[0].gain, 0.5F) << "a knock is soft";
    EXPECT_FLOAT_EQ(shots[1].gain, 1.0F) << "a crash is full";

    // A transport stops the vehicle far away: placed, not crashed.
    drive(Vec3(0.0F, 0.0F, 15.0F), 0.5F);
    const std::size_t before = thuds();
    body->object().transform().setPosition(Vec3(500.0F, 0.0F, 0.0F));
    drive(Vec3(0.0F), kFrame);
    EXPECT_EQ(thuds(), before);
}

TEST_F(VehicleSoundTest, TheWaterSoundsWhileItsWaterFlows) {
    SceneObject& hose = t.object("Hose", &body->object());
    auto& water = hose.addComponent<WaterSource>();
    auto& hiss = addSource(hose, sound->water);
    t.engine().tree().refresh(hose);

    drive(Vec3(0.0F), 0.2F);
    EXPECT_EQ(hiss.volume, 0.0F) << "dry";
    water.alwaysOn = true;
    drive(Vec3(0.0F), 0.2F);
    EXPECT_EQ(hiss.volume, 1.0F) << "flowing";
    water.alwaysOn = false;
    drive(Vec3(0.0F), 0.2F);
    EXPECT_EQ(hiss.volume, 0.0F) << "shut off";
}

TEST_F(VehicleSoundTest, TheHornSoundsWhileItsButtonIsHeld) {
    auto& button = t.object("HornButton").addComponent<OnScreenButton>();
    button.control = Control::Horn;
    SceneObject& hornObject = t.object("Horn");
    auto& horn = hornObject.addComponent<SoundSource>();
    horn.clip = AudioClip{"horn"};
    hornObject.setActive(false);
    auto& manager = t.object("GameManager").addComponent<GameManger_>();
    manager.hornButton = button.handle<OnScreenButton>();
    manager.TruckSound = hornObject.handle();
    for (SceneObject* o : {&button.object(), &hornObject, &manager.object()}) t.engine().tree().refresh(*o);

    struct Step {
        bool held;
        bool sounding;
    };
    for (const Step& s : {Step{false, false}, Step{true, true}, Step{true, true}, Step{false, false}}) {
        button.setPressed(s.held);
        t.frames(3);
        EXPECT_EQ(hornObject.live(), s.sounding) << (s.held ? "held" : "released");
    }
}

// Tyres and feet sound only on the ground. Each vehicle drives in real physics
// on a ground slab or high above it, with the same slide or pace given to its
// body before every step.
TEST(VehicleSoundContact, TyresAndFeetSoundOnlyOnTheGround) {
    struct Case {
        VehicleKind kind;
        float height;
        bool heard;
    };
    const Case cases[] = {
        {VehicleKind::Car, 0.3F, true},
        {VehicleKind::Car, 80.0F, false},
        {VehicleKind::OnFoot, 0.2F, true},
        {VehicleKind::OnFoot, 80.0F, false},
    };
    for (const Case& c : cases) {
        PhysicsEngine fx;
        ground(fx);
        Rig rig = vehicle(fx, "Vehicle", c.kind, Vec3(0.0F, c.height, 0.0F));
        auto& sound = rig.root.addComponent<VehicleSound>();
        SceneObject& noise = fx.object("Noise", Vec3(0.0F), &rig.root);
        SoundSource& s = addSource(noise, c.kind == VehicleKind::OnFoot ? sound.footsteps : sound.tyres);
        fx.engine().tree().refresh(rig.root);
        fx.input().setKey(Control::Gas, true);
        fx.step(25);  // settled on the ground, or still falling
        const Vec3 moving = c.kind == VehicleKind::OnFoot ? Vec3(0.0F, 0.0F, 3.0F) : Vec3(6.0F, 0.0F, 15.0F);
        for (int i = 0; i < 10; ++i) {
            rig.body.setVelocity(moving + Vec3(0.0F, rig.body.velocity().y, 0.0F));
            fx.step();
        }
        EXPECT_EQ(rig.controller.grounded(), c.heard) << c.height << " m up";
        if (c.heard) {
            EXPECT_GT(s.volume, 0.3F) << noise.path() << " on the ground";
        } else {
            EXPECT_EQ(s.volume, 0.0F) << noise.path() << " in the air";
        }
    }
}

}  // namespace
}  // namespace wh::test
