// The game's own gameplay content (the town scene with its career missions and
// free roaming, the flying scene) loaded from content/ and played: scenario
// files of content/scenarios/ drive whole missions, every mission left alone
// neither ends nor moves a bar by itself, and the authored wiring keeps the
// rules the code relies on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "engine/store/Store.h"
#include "engine/vehicle/VehicleControls.h"
#include "game/mission/GameManger_.h"
#include "game/mission/Qor_GameHandler.h"
#include "game/mission/modes/FlyingMode_.h"
#include "game/progress/Qor_SecretData.h"
#include "game/vehicles/Qor_ModelUpdation.h"
#include "platform/drawing.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "support/Files.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = WH_SOURCE_CONTENT_DIR;
constexpr float kFrame = ScenarioRunner::kFrame;

float flatDistance(Vec3 a, Vec3 b) {
    a.y = 0.0F;
    b.y = 0.0F;
    return glm::length(a - b);
}

// ---- whole missions played from scenario files

struct ScenarioCase {
    const char* file;
};

std::string caseName(const ::testing::TestParamInfo<ScenarioCase>& tc) {
    std::string name = fs::path(tc.param.file).stem().string();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

class GameplayScenarioTest : public ::testing::TestWithParam<ScenarioCase> {};

// Each scenario starts where the game starts: the splash scene's objects
// exist (ad facade, sound handler), then the script takes over.
TEST_P(GameplayScenarioTest, PlaysWithEveryExpectationMet) {
    const fs::path file = kContent / "scenarios" / GetParam().file;
    ASSERT_TRUE(fs::exists(file)) << file;
    TestEngine t(withRealContent());
    ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
    t.frame(kFrame);
    const ScenarioScript script = parseScenario(readFile(file));
    ASSERT_TRUE(script.errors.empty()) << script.errors.front();
    std::ostringstream out;
    ScenarioRunner runner(t.engine(), t.ads(), out);
    EXPECT_EQ(runner.run(script), 0) << out.str();
    EXPECT_GT(runner.passed(), 10) << out.str();
}

INSTANTIATE_TEST_SUITE_P(
    Gameplay, GameplayScenarioTest,
    ::testing::Values(ScenarioCase{"gameplay-career-complete.txt"}, ScenarioCase{"gameplay-timed-fail.txt"},
                      ScenarioCase{"gameplay-parking-on-foot.txt"}, ScenarioCase{"gameplay-fire-hose.txt"},
                      ScenarioCase{"gameplay-fire-truck.txt"}, ScenarioCase{"gameplay-flying-landing.txt"},
                      ScenarioCase{"gameplay-free-roam.txt"}, ScenarioCase{"gameplay-reset-after-switch.txt"},
                      ScenarioCase{"gameplay-sandbox.txt"}, ScenarioCase{"gameplay-background.txt"},
                      ScenarioCase{"gameplay-gas-only.txt"}),
    caseName);

// ---- every mission, started and left alone

class GameplayContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
        t.frame(kFrame);
    }
    // Starts a mission as level selection does: mode, mission index, vehicle.
    void start(const char* scene, int mode, int mission, int vehicle) {
        t.store().setInt("Mode", mode);
        t.store().setInt("selectedPlayer", vehicle);
        Qor_SecretData::Instance().CurrentMission = mission;
        ASSERT_TRUE(t.loadScene(scene)) << scene;
        t.frame(kFrame);
        ASSERT_TRUE(Qor_GameHandler::instance) << scene << " has no mission controller";
    }
    Qor_GameHandler& game() { return *Qor_GameHandler::instance.get(); }
    SceneObject* find(const std::string& path) { return t.scenes().findByPath(path); }
    bool active(const std::string& path) {
        SceneObject* o = find(path);
        return o != nullptr && o->live();
    }
    // Every progress bar of the prompts: the zones' bars start empty.
    std::vector<std::string> filledBars() {
        std::vector<std::string> out;
        forEachObject(t.scenes(), [&](SceneObject& o) {
            const auto* image = o.find<Image>();
            if (image != nullptr && o.name() == "Fill" && image->fillAmount() > 0.0F) out.push_back(o.path());
        });
        return out;
    }

    TestEngine t{withRealContent()};
};

struct SceneCase {
    const char* scene;
    int mode;
    int missions;
};

class MissionLeftAloneTest : public GameplayContentTest, public ::testing::WithParamInterface<SceneCase> {};

// Triggers see every rigid body: a goal, zone or pickup placed over a spawn
// point or a parked truck would finish, fill or vanish on its own, and a
// vehicle dropped into a wall would be thrown off its spawn point. Every
// mission, started with a different vehicle each time and left for a few
// seconds, must still be running with its vehicle where it was put.
TEST_P(MissionLeftAloneTest, StaysRunningWithTheVehicleOnItsSpawnPoint) {
    const SceneCase& c = GetParam();
    for (int m = 0; m < c.missions; ++m) {
        SCOPED_TRACE(std::string(c.scene) + " mission " + std::to_string(m));
        const int vehicle = m % 7;
        start(c.scene, c.mode, m, vehicle);
        t.runFor(4.0, kFrame);
        const std::vector<Mission_Data>& list = c.mode == 3 ? game().MissionsFlying : game().Missions;
        ASSERT_LT(static_cast<std::size_t>(m), list.size());
        const Mission_Data& data = list[static_cast<std::size_t>(m)];
        EXPECT_EQ(game().outcome(), Qor_GameHandler::Outcome::Playing);
        EXPECT_FALSE(active("/Canvas/MissionComplete"));
        EXPECT_FALSE(active("/Canvas/MissionFailed"));
        EXPECT_EQ(t.eventCount("Level complete"), 0);
        EXPECT_EQ(t.eventCount("Level fail"), 0);
        EXPECT_EQ(filledBars(), std::vector<std::string>{});
        EXPECT_FALSE(active("/OnFoot"));
        EXPECT_TRUE(active("/Canvas/HUD/Objective"));
        EXPECT_EQ(active("/Canvas/HUD/Timer"), data.isTimeBased);
        ASSERT_LT(static_cast<std::size_t>(vehicle), game().players.size());
        SceneObject* car = game().players[static_cast<std::size_t>(vehicle)].get();
        ASSERT_NE(car, nullptr);
        EXPECT_TRUE(car->live());
        ASSERT_TRUE(data.PlayerSpawnPoint);
        EXPECT_LT(flatDistance(car->transform().position(), data.PlayerSpawnPoint->transform().position()), 1.5F);
        // Standing on its wheels, not sunk into the ground or thrown up.
        EXPECT_NEAR(car->transform().position().y, data.PlayerSpawnPoint->transform().position().y, 0.5F);
        EXPECT_TRUE(data.MissionObject && data.MissionObject->live());
    }
}

INSTANTIATE_TEST_SUITE_P(Gameplay, MissionLeftAloneTest,
                         ::testing::Values(SceneCase{"GamePlay", 1, 20}, SceneCase{"FlyingMode", 3, 10}),
                         [](const ::testing::TestParamInfo<SceneCase>& c) { return std::string(c.param.scene); });

// ---- the town blocks

struct WallCase {
    const char* what;
    Vec3 from;
    float yaw;
    Vec3 towards;       // unit direction of the drive
    float stopsBefore;  // the blocking face, along towards
};

class TownBlocksTest : public GameplayContentTest, public ::testing::WithParamInterface<WallCase> {};

// Full throttle at a wall or a building: the vehicle stops at it instead of
// driving through.
TEST_P(TownBlocksTest, AVehicleDrivenAtItStopsAtItsFace) {
    const WallCase& c = GetParam();
    start("GamePlay", 1, 0, 6);
    SceneObject* car = game().players[6].get();
    ASSERT_NE(car, nullptr);
    VehicleController* vc = car->findAllBelow<VehicleController>(false).front();
    vc->transport(c.from, eulerDegrees(Vec3(0.0F, c.yaw, 0.0F)));
    t.engine().controls().input().setKey(Control::Gas, true);
    float furthest = -1e9F;
    for (int i = 0; i < 8 * 60; ++i) {
        t.frame(kFrame);
        furthest = std::max(furthest, glm::dot(car->transform().position(), c.towards));
    }
    t.engine().controls().input().setKey(Control::Gas, false);
    EXPECT_GT(furthest, glm::dot(c.from, c.towards) + 10.0F) << c.what << ": the vehicle did not drive";
    EXPECT_LT(furthest, c.stopsBefore) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Gameplay, TownBlocksTest,
                         ::testing::Values(WallCase{"north wall", Vec3(0, 0.3F, 740), 0, Vec3(0, 0, 1), 800.0F},
                                           WallCase{"west wall", Vec3(-740, 0.3F, 0), -90, Vec3(-1, 0, 0), 800.0F},
                                           WallCase{"town hall", Vec3(45, 0.3F, 112), 0, Vec3(0, 0, 1), 135.0F},
                                           WallCase{"fire station", Vec3(-60, 0.3F, 30), 0, Vec3(0, 0, 1), 60.0F},
                                           WallCase{"airfield fence", Vec3(60, 0.3F, 95), 90, Vec3(1, 0, 0), 99.7F}),
                         [](const ::testing::TestParamInfo<WallCase>& c) {
                             std::string name = c.param.what;
                             for (char& ch : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

// ---- the authored wiring

// The vehicle index stored by the showroom picks the gameplay vehicle of the
// same list index: each drivable vehicle carries the look component of the
// showroom model with that id, and the controller finds every one.
TEST_F(GameplayContentTest, VehiclesFollowTheShowroomOrderAndStartSwitchedOff) {
    ASSERT_TRUE(t.loadScene("GamePlay"));
    t.frame(kFrame);
    ASSERT_TRUE(Qor_GameHandler::instance);
    ASSERT_EQ(game().players.size(), 7U);
    for (std::size_t i = 0; i < game().players.size(); ++i) {
        SceneObject* car = game().players[i].get();
        ASSERT_NE(car, nullptr) << i;
        EXPECT_FALSE(car->ownActive()) << car->path();
        std::vector<Qor_ModelUpdation*> looks = car->findAllBelow<Qor_ModelUpdation>(true);
        ASSERT_EQ(looks.size(), 1U) << car->path();
        EXPECT_EQ(looks[0]->playerID, static_cast<int>(i)) << car->path();
        EXPECT_EQ(car->findAllBelow<VehicleController>(true).size(), 1U) << car->path();
        EXPECT_NE(car->find<RigidBody>(), nullptr) << car->path();
    }
}

// A colour bought in the garage is stored by id; the paint materials start
// from their authored colours on every run, so the gameplay vehicle must put
// the stored colour back when it is activated, as it does its parts.
TEST_F(GameplayContentTest, TheStoredPaintColourShowsOnTheDrivenVehicle) {
    const Color brown{0.48F, 0.3F, 0.16F, 1.0F};  // palette colour 3
    t.store().setInt("PlayerColor2playerStats", 3);
    t.store().setInt("colorPurchased23", 2);
    start("GamePlay", 1, 0, 2);
    const SceneObject* body = find("/Vehicles/Car2/Model/Body");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->find<Model>(), nullptr);
    ASSERT_NE(body->find<Model>()->paint, nullptr);
    EXPECT_EQ(body->find<Model>()->paint->color, brown);
    // Colour 0 is the vehicle's own default colour.
    t.store().setInt("PlayerColor2playerStats", 0);
    start("GamePlay", 1, 0, 2);
    const auto* look = find("/Vehicles/Car2/Model")->find<Qor_ModelUpdation>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(find("/Vehicles/Car2/Model/Body")->find<Model>()->paint->color, look->defaultColor);
}

// The flying scene keeps the same vehicle ids: entry i of its list is the
// aircraft painted like vehicle i.
TEST_F(GameplayContentTest, BothGameplayScenesOfferEveryVehicleIndex) {
    for (const char* scene : {"GamePlay", "FlyingMode"}) {
        ASSERT_TRUE(t.loadScene(scene)) << scene;
        t.frame(kFrame);
        EXPECT_EQ(game().players.size(), 7U) << scene;
        for (const auto& p : game().players) {
            ASSERT_TRUE(p) << scene;
            EXPECT_EQ(p->findAllBelow<VehicleController>(true).size(), 1U) << p->path();
        }
    }
    EXPECT_EQ(game().FlyingMissionPlay, 10);
    EXPECT_EQ(game().MissionsFlying.size(), 10U);
}

TEST_F(GameplayContentTest, CareerListHoldsTwentyMissionsOfEveryKindAndTheFreeRoamingEntry) {
    ASSERT_TRUE(t.loadScene("GamePlay"));
    t.frame(kFrame);
    ASSERT_EQ(game().Missions.size(), 21U);
    EXPECT_EQ(game().MissionCanPlay, 20);
    EXPECT_EQ(game().x, 20);
    int timed = 0;
    int untimed = 0;
    int gems = 0;
    std::set<const SceneObject*> roots;
    for (int m = 0; m < 20; ++m) {
        const Mission_Data& d = game().Missions[static_cast<std::size_t>(m)];
        SCOPED_TRACE("mission " + std::to_string(m));
        EXPECT_FALSE(d.Objectives.empty());
        ASSERT_TRUE(d.MissionObject);
        ASSERT_TRUE(d.PlayerSpawnPoint);
        EXPECT_FALSE(d.MissionObject->ownActive());
        EXPECT_TRUE(roots.insert(d.MissionObject.get()).second) << "two missions share their content";
        EXPECT_TRUE(d.isRewardBase);
        EXPECT_GT(d.coinReward + d.gemReward, 0);
        (d.isTimeBased ? timed : untimed) += 1;
        gems += d.gemReward > 0 ? 1 : 0;
    }
    EXPECT_GE(timed, 5);
    EXPECT_GE(untimed, 5);
    EXPECT_GE(gems, 10);
    const Mission_Data& free = game().Missions[20];
    ASSERT_TRUE(free.MissionObject);
    EXPECT_TRUE(free.Objectives.empty());
    EXPECT_FALSE(free.isTimeBased);
}

// Each career mission ends through a goal component of its own content: a
// final course point, a water target that completes, or a return-to-the-car
// zone. Without one a mission could never be finished.
TEST_F(GameplayContentTest, EveryCareerMissionHasAGoalThatCompletesIt) {
    ASSERT_TRUE(t.loadScene("GamePlay"));
    t.frame(kFrame);
    const std::set<std::string> goals = {"FlyingMode_", "Enable", "DaagetoThePlayer"};
    for (int m = 0; m < 20; ++m) {
        SceneObject* root = game().Missions[static_cast<std::size_t>(m)].MissionObject.get();
        ASSERT_NE(root, nullptr);
        int found = 0;
        std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
            for (std::size_t i = 0; i < o.componentCount(); ++i) {
                Component& c = o.component(i);
                if (goals.count(c.type().name) == 0) continue;
                if (c.type().name == "FlyingMode_" && !static_cast<FlyingMode_&>(c).Final) continue;
                ++found;
            }
            for (std::size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i));
        };
        walk(*root);
        EXPECT_GE(found, 1) << root->path() << " has no goal";
    }
}

// Coins and gems come from driving, the reward and the double-reward video;
// no button may pay them, nor complete a mission, on its own.
TEST_F(GameplayContentTest, NoButtonPaysOrCompletesForFree) {
    const std::set<std::string> forFree = {"Qor_GameHandler.doubleTheReward",
                                           "Qor_GameHandler.MissionAccomplishd",
                                           "Qor_GameHandler.checkMissionReward",
                                           "GameManger_.ShowAddCoinCoolectable",
                                           "GameManger_.ShowAddGems",
                                           "Qor_GameHandler.completeDialogue"};
    for (const char* scene : {"GamePlay", "FlyingMode"}) {
        ASSERT_TRUE(t.loadScene(scene)) << scene;
        int buttons = 0;
        forEachObject(t.scenes(), [&](SceneObject& o) {
            const auto* b = o.find<Button>();
            if (b == nullptr) return;
            ++buttons;
            for (const auto& binding : b->onClick.bindings) {
                const Component* c = binding.target.get();
                ASSERT_NE(c, nullptr) << o.path();
                const std::string call = c->type().name + "." + binding.operation->name;
                EXPECT_EQ(forFree.count(call), 0U) << scene << ": " << o.path() << " calls " << call;
            }
        });
        EXPECT_GT(buttons, 10) << scene;
    }
}

// The feedback manager draws one of 11 happy and one of 7 sad emoji; every
// entry must spawn, and so must the popups and the accident effect, at the
// anchor found by its name.
TEST_F(GameplayContentTest, FeedbackTemplatesSpawnAtTheNamedAnchor) {
    start("GamePlay", 1, 0, 0);
    GameManger_* manager = GameManger_::instance.get();
    ASSERT_NE(manager, nullptr);
    ASSERT_GE(manager->EmojiHappy.size(), 11U);
    ASSERT_GE(manager->EmojiSad.size(), 7U);
    SceneObject* anchor = t.scenes().find(GameManger_::kAnchorName);
    ASSERT_NE(anchor, nullptr);
    ASSERT_NE(anchor->parent(), nullptr);
    std::vector<TemplateRef> all = manager->EmojiHappy;
    all.insert(all.end(), manager->EmojiSad.begin(), manager->EmojiSad.end());
    all.push_back(manager->CoinsPart);
    all.push_back(manager->GemsPart);
    all.push_back(manager->CarDesPart);
    std::set<std::string> names;
    for (const TemplateRef& r : all) {
        EXPECT_TRUE(names.insert(r.name).second) << r.name << " listed twice";
        SceneObject* copy = t.scenes().spawn(r, anchor->transform().position(), identityRotation(), anchor->parent());
        EXPECT_NE(copy, nullptr) << r.name;
    }
    // The screen text shows and hides with its animation.
    manager->ShowScreenText("hello");
    ASSERT_TRUE(manager->ScreenText);
    EXPECT_TRUE(manager->ScreenText->object().live());
    EXPECT_NE(manager->ScreenText->object().find<Tween>(), nullptr);
    t.runFor(2.2, kFrame);
    EXPECT_FALSE(manager->ScreenText->object().live());
}

// The pause panel's sliders take exactly the values the controller compares
// with (0, 1 and 2 for graphics; 0 and 1 for sound), and move the engine.
TEST_F(GameplayContentTest, PauseSlidersStepThroughTheValuesTheControllerReads) {
    start("GamePlay", 1, 0, 0);
    ASSERT_TRUE(game().Graphic && game().Button_Sound && game().Gameplay_Sound);
    struct Case {
        Slider* slider;
        float value;
        int quality;
        float volume;
    };
    Slider* graphics = game().Graphic.get();
    Slider* sound = game().Button_Sound.get();
    const Case cases[] = {
        {graphics, 0, 1, -1}, {graphics, 1, 2, -1}, {graphics, 2, 3, -1}, {sound, 0, -1, 0.0F}, {sound, 1, -1, 1.0F}};
    for (const Case& c : cases) {
        c.slider->setValue(c.value);
        if (c.quality >= 0) {
            EXPECT_EQ(t.runtime().graphics().qualityLevel(), c.quality) << c.value;
        }
        if (c.volume >= 0) {
            EXPECT_EQ(t.runtime().audio().listenerVolume(), c.volume) << c.value;
        }
    }
    EXPECT_TRUE(graphics->wholeNumbers);
    EXPECT_EQ(graphics->maxValue, 2.0F);
    EXPECT_EQ(sound->maxValue, 1.0F);
}

// The reset button's crash panel bursts where the vehicle is, not at the
// screen anchor it is spawned from.
TEST_F(GameplayContentTest, TheCrashEffectBurstsAtTheDrivenVehicle) {
    start("GamePlay", 1, 0, 0);
    t.runFor(0.5, kFrame);
    SceneObject* reset = find("/Canvas/HUD/CarControls/Reset");
    ASSERT_TRUE(reset != nullptr && reset->find<Button>() != nullptr);
    reset->find<Button>()->click();
    t.frame(kFrame);
    const Vec3 car = game().players[0]->transform().position();
    int near = 0;
    int far = 0;
    forEachObject(t.scenes(), [&](SceneObject& o) {
        const auto* burst = o.find<Particles>();
        if (burst == nullptr || !o.live() || o.path().rfind("/EffectCrash", 0) != 0) return;
        for (const Particles::Particle& p : burst->particles()) ++(glm::length(p.position - car) < 4.0F ? near : far);
    });
    EXPECT_GT(near, 20);
    EXPECT_EQ(far, 0);
}

// ---- the view on foot

// The point of segment a-b nearest to p, as a distance.
float distanceToSegment(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    const float along = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0F, 1.0F);
    return glm::length(a + ab * along - p);
}

// How near the sight line from the lens to a point passes the walker's
// body (from hip to head).
float sightPassesWalkerBy(Vec3 lens, Vec3 point, Vec3 feet) {
    const Vec3 hip = feet + Vec3(0.0F, 0.45F, 0.0F);
    const Vec3 head = feet + Vec3(0.0F, 1.6F, 0.0F);
    float nearest = 1e9F;
    for (int i = 0; i <= 200; ++i) {
        const Vec3 on = glm::mix(lens, point, static_cast<float>(i) / 200.0F);
        nearest = std::min(nearest, distanceToSegment(on, hip, head));
    }
    return nearest;
}

// Spraying a fire on foot, the walker stands between the camera and the
// fire: the view looks past its shoulder at what lies ahead, the flames and
// the hose's spray, with and without reduced motion.
TEST_F(GameplayContentTest, OnFootTheFireAndTheSprayAreInClearViewPastTheWalker) {
    for (const int reduced : {0, 1}) {
        SCOPED_TRACE(reduced == 1 ? "reduced motion" : "full motion");
        t.store().setInt(VehicleCamera::kReducedMotionKey, reduced);
        std::ostringstream out;
        ScenarioRunner runner(t.engine(), t.ads(), out);
        ASSERT_EQ(runner.run(parseScenario("set-int Mode 1\nset-int selectedPlayer 3\n"
                                           "set Qor_SecretData.CurrentMission 4\nload GamePlay\nwait 0.5\n"
                                           "autopilot /Missions/Mission4/ParkingBay\n"
                                           "call Autopilot setArriveDistance 1.5\nuntil-active /OnFoot 150\n"
                                           "wait 0.5\nhold water 0.5\n")),
                  0)
            << out.str();
        SceneObject* lens = find("/OnFoot/WalkerCamera");
        SceneObject* walker = find("/OnFoot/Walker");
        SceneObject* fire = find("/Missions/Mission4/Flames");
        ASSERT_TRUE(lens && walker && fire);
        const Vec3 eye = lens->transform().position();
        const Vec3 feet = walker->transform().position();
        std::vector<Vec3> spray;
        forEachObject(t.scenes(), [&](SceneObject& o) {
            if (o.hasTag("Water") && o.live()) spray.push_back(o.transform().position());
        });
        ASSERT_FALSE(spray.empty()) << "no water in the air";
        Vec3 sprayMiddle(0.0F);
        for (Vec3 p : spray) sprayMiddle += p / static_cast<float>(spray.size());
        const Vec3 flames = fire->transform().position() + Vec3(0.0F, 0.5F, 0.0F);
        struct Seen {
            const char* what;
            Vec3 at;
        };
        for (const Seen& s : {Seen{"the flames", flames}, Seen{"the spray", sprayMiddle}}) {
            SCOPED_TRACE(s.what);
            // Clear of the body by more than its radius (0.35 m) and a margin.
            EXPECT_GT(sightPassesWalkerBy(eye, s.at, feet), 0.5F);
            // Near the middle of the picture, not at its edge.
            const float off =
                glm::degrees(std::acos(glm::dot(lens->transform().forward(), glm::normalize(s.at - eye))));
            EXPECT_LT(off, 15.0F);
        }
        // The walker is still in the picture.
        const float walkerOff =
            glm::degrees(std::acos(glm::dot(lens->transform().forward(), glm::normalize(feet + Vec3(0, 1, 0) - eye))));
        EXPECT_LT(walkerOff, 25.0F);
    }
}

}  // namespace
}  // namespace wh::test
