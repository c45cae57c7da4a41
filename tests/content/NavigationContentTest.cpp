// The navigation aids of the real gameplay content: the arrow's card sits in
// the view above whichever vehicle is driven, whatever way it points.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/ScenarioRunner.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/ViewCamera.h"
#include "engine/store/Store.h"
#include "engine/vehicle/VehicleControls.h"
#include "game/levels/RoadNetwork.h"
#include "game/levels/Traffic.h"
#include "game/mission/Qor_GameHandler.h"
#include "game/mission/hud/Arrow_.h"
#include "game/mission/hud/Minimap.h"
#include "game/mission/player/DrivenVehicle.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/drawing.h"
#include "platform/ui.h"
#include "platform/vehicle.h"
#include "support/Files.h"
#include "support/ScreenBox.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = ScenarioRunner::kFrame;

// Every vehicle of the town, its chase camera settled, with the target moved
// round it a full turn: the arrow's card never covers the vehicle, at the
// widest and the squarest screens.
TEST(NavigationContentTest, ArrowCardStaysAboveEveryVehicleWhereverItPoints) {
    TestEngine t(withRealContent());
    ModelLibrary models(t.contentDir() / "models");
    ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
    t.frame(kFrame);
    for (int vehicle = 0; vehicle < 7; ++vehicle) {
        SCOPED_TRACE("vehicle " + std::to_string(vehicle));
        t.store().setInt("Mode", 1);
        t.store().setInt("selectedPlayer", vehicle);
        Qor_SecretData::Instance().CurrentMission = 0;
        ASSERT_TRUE(t.loadScene("GamePlay"));
        t.runFor(1.5, kFrame);
        SceneObject* camera = t.scenes().findByPath("/CarCamera");
        SceneObject* card = t.scenes().findByPath("/CarCamera/Arrow/Head");
        auto* arrow = t.scenes().findComponent<Arrow_>();
        ASSERT_TRUE(camera != nullptr && card != nullptr && arrow != nullptr);
        SceneObject* target = arrow->Checkpoint.get();
        ASSERT_NE(target, nullptr);
        SceneObject* car = Qor_GameHandler::instance->players[static_cast<std::size_t>(vehicle)].get();
        ASSERT_NE(car, nullptr);
        for (int bearing = 0; bearing < 360; bearing += 30) {
            const float b = glm::radians(static_cast<float>(bearing));
            const Vec3 ahead = car->transform().forward();
            const Vec3 right = glm::cross(Vec3(0.0F, 1.0F, 0.0F), ahead);
            target->transform().setPosition(car->transform().position() +
                                            (ahead * std::cos(b) + right * std::sin(b)) * 40.0F);
            t.frame(kFrame);
            const SceneView scene = cameraView(*camera);
            for (const auto& [w, h] : std::array<std::pair<float, float>, 2>{{{1280.0F, 720.0F}, {1024.0F, 768.0F}}}) {
                const ViewCamera view(scene, w / h, 500.0F);
                const ScreenRect shown = screenBox(*card, models, view, w, h);
                const ScreenRect body = screenBox(*car, models, view, w, h);
                EXPECT_LT(shown.bottom(), body.y) << "bearing " << bearing << " at " << w << "x" << h;
                EXPECT_GT(shown.w, 0.05F * w) << "large enough to see at a glance";
            }
        }
    }
}

// The driving and flying gauges read the vehicle under the player's hands in
// km/h, whole numbers, and fill their bars by the same share of full scale.
TEST(NavigationContentTest, SpeedometerShowsTheDrivenVehicleSpeedInKmh) {
    struct Case {
        const char* scene;
        int mode;
        int vehicle;
        const char* gauge;
        float fullScale;
    };
    const Case cases[] = {{"GamePlay", 1, 0, "/Canvas/HUD/CarControls/Speedometer", 160.0F},
                          {"FlyingMode", 3, 4, "/Canvas/HUD/FlightControls/Speedometer", 300.0F}};
    TestEngine t(withRealContent());
    ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
    t.frame(kFrame);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        t.store().setInt("Mode", c.mode);
        t.store().setInt("selectedPlayer", c.vehicle);
        t.store().setInt("LevelFlying", 1);
        Qor_SecretData::Instance().CurrentMission = 0;
        ASSERT_TRUE(t.loadScene(c.scene));
        t.runFor(0.5, kFrame);
        const std::string gauge = c.gauge;
        auto* value = t.scenes().findByPath(gauge + "/Value")->find<Label>();
        auto* bar = t.scenes().findByPath(gauge + "/Track/Level")->find<Image>();
        ASSERT_TRUE(value != nullptr && bar != nullptr);
        EXPECT_EQ(value->text, "0");
        EXPECT_LT(bar->fillAmount(), 0.01F);
        InputLayer& input = t.engine().controls().input();
        input.setKey(Control::Gas, true);
        t.runFor(3.0, kFrame);
        input.setKey(Control::Gas, false);
        VehicleController* driven = drivenVehicle(t.scenes());
        ASSERT_NE(driven, nullptr);
        const float kmh = std::fabs(driven->forwardSpeed()) * 3.6F;
        EXPECT_GT(kmh, 20.0F) << "the vehicle did not speed up";
        EXPECT_EQ(value->text, std::to_string(static_cast<int>(std::lround(kmh))));
        EXPECT_NEAR(bar->fillAmount(), std::min(kmh / c.fullScale, 1.0F), 1e-3F);
    }
}

// The flying gauge also reads the aircraft's height in whole metres above
// what is below it: nothing standing on the runway, the field's ground from
// the air, a roof when over one.
TEST(NavigationContentTest, FlyingGaugeShowsTheHeightAboveWhatIsBelow) {
    TestEngine t(withRealContent());
    ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
    t.frame(kFrame);
    t.store().setInt("Mode", 3);
    t.store().setInt("selectedPlayer", 4);
    t.store().setInt("LevelFlying", 1);
    Qor_SecretData::Instance().CurrentMission = 0;
    ASSERT_TRUE(t.loadScene("FlyingMode"));
    t.runFor(0.5, kFrame);
    auto* height = t.scenes().findByPath("/Canvas/HUD/FlightControls/Speedometer/Height")->find<Label>();
    ASSERT_NE(height, nullptr);
    EXPECT_EQ(height->text, "0 m") << "standing on the runway";
    VehicleController* plane = drivenVehicle(t.scenes());
    ASSERT_NE(plane, nullptr);
    auto metres = [&](Vec3 at) {
        plane->transport(at, identityRotation());
        t.frames(3, kFrame);
        return std::stoi(height->text);
    };
    const int overField = metres({-200.0F, 80.0F, -200.0F});
    EXPECT_GE(overField, 78);
    EXPECT_LE(overField, 80);
    const int overTerminal = metres(t.scenes().findByPath("/Map/Terminal")->transform().position() + Vec3(0, 80, 0));
    EXPECT_LT(overTerminal, overField - 3) << "the terminal's roof is below";
}

// The minimap, started in a mission and then with the car put down elsewhere
// in town facing another way: the way runs along the roads from the player
// to the destination the arrow points at, and is drawn with the player at the
// centre and the heading up, Range metres across.
// In the air the way does not follow the roads drawn below: the flying map
// leads straight to the ring the arrow points at, and moves on with it once
// that ring is flown.
TEST(NavigationContentTest, FlyingMinimapLeadsStraightToTheNextRing) {
    TestEngine t(withRealContent());
    ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
    t.frame(kFrame);
    t.store().setInt("Mode", 3);
    t.store().setInt("selectedPlayer", 4);
    t.store().setInt("LevelFlying", 1);
    Qor_SecretData::Instance().CurrentMission = 0;
    ASSERT_TRUE(t.loadScene("FlyingMode"));
    t.runFor(0.5, kFrame);
    auto* map = t.scenes().findComponent<Minimap>();
    ASSERT_NE(map, nullptr);
    auto* arrow = t.scenes().findByPath("/FlightCamera/Arrow")->find<Arrow_>();
    ASSERT_NE(arrow, nullptr);
    for (int ring = 0; ring < 2; ++ring) {
        SCOPED_TRACE(ring);
        SceneObject* next = arrow->Checkpoint.get();
        ASSERT_NE(next, nullptr);
        ASSERT_EQ(map->way().size(), 1U) << "one straight leg";
        EXPECT_LT(glm::length(map->way().back() - next->transform().position()), 0.01F);
        // Flown through: the plane is put in the ring.
        VehicleController* plane = drivenVehicle(t.scenes());
        ASSERT_NE(plane, nullptr);
        plane->transport(next->transform().position(), next->transform().rotation());
        t.runFor(Minimap::kRouteSeconds + 0.5, kFrame);
        ASSERT_NE(arrow->Checkpoint.get(), next) << "the arrow did not move on";
    }
}

// The runways are on the map: the flying field's from the take-off, the
// town's airfield strip in both scenes. Each case stands the player on one,
// facing along it, so the strip runs up the map from the player.
TEST(NavigationContentTest, MinimapDrawsTheRunwayThePlayerStandsOn) {
    struct Case {
        const char* scene;
        int mode;
        int vehicle;
        bool moved;  // put on the town's runway, else left at the mission's start
        Vec3 at;
    } const cases[] = {
        {"FlyingMode", 3, 4, false, {}},
        {"FlyingMode", 3, 4, true, {180.0F, 0.5F, 1250.0F - 120.0F}},
        {"GamePlay", 1, 0, true, {180.0F, 0.5F, -120.0F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.moved ? ", on the town's runway" : ", at the start"));
        TestEngine t(withRealContent());
        ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
        t.frame(kFrame);
        t.store().setInt("Mode", c.mode);
        t.store().setInt("selectedPlayer", c.vehicle);
        t.store().setInt("LevelFlying", 1);
        Qor_SecretData::Instance().CurrentMission = 0;
        ASSERT_TRUE(t.loadScene(c.scene));
        t.runFor(0.5, kFrame);
        VehicleController* player = drivenVehicle(t.scenes());
        ASSERT_NE(player, nullptr);
        if (c.moved) player->transport(c.at, identityRotation());
        t.runFor(0.1, kFrame);
        auto* map = t.scenes().findComponent<Minimap>();
        ASSERT_NE(map, nullptr);
        const auto* sketch = map->object().find<Sketch>();
        ASSERT_NE(sketch, nullptr);
        // The runways are on the map's backdrop, the picture of its ground.
        ASSERT_NE(sketch->backdrop.strokes, nullptr);
        bool drawn = false;
        for (const Sketch::Stroke& s : *sketch->backdrop.strokes) {
            if (s.filled || s.color.r != Minimap::kRunwayColour.r || s.color.b != Minimap::kRunwayColour.b) continue;
            ASSERT_EQ(s.points.size(), 2U);
            const Vec2 a = sketch->backdrop.place(s.points[0]);
            const Vec2 b = sketch->backdrop.place(s.points[1]);
            // Under the player and straight up the map, well past the player.
            if (std::fabs(a.x - 0.5F) < 0.02F && std::fabs(b.x - 0.5F) < 0.02F && std::min(a.y, b.y) < 0.55F &&
                std::max(a.y, b.y) > 0.68F)
                drawn = true;
        }
        EXPECT_TRUE(drawn) << "no runway up the map from the player";
    }
}

TEST(NavigationContentTest, MinimapMarksEachTrafficCarOnItWhereItIs) {
    TestEngine t(withRealContent());
    ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
    t.frame(kFrame);
    t.store().setInt("Mode", 2);
    t.store().setInt("selectedPlayer", 0);
    Qor_SecretData::Instance().CurrentMission = 20;  // free roaming, where the traffic runs
    ASSERT_TRUE(t.loadScene("GamePlay"));
    auto* map = t.scenes().findComponent<Minimap>();
    auto* traffic = t.scenes().findComponent<Traffic>();
    ASSERT_TRUE(map != nullptr && traffic != nullptr);
    ASSERT_EQ(map->Cars.get(), traffic) << "the map is given the town's traffic";
    auto* sketch = map->object().find<Sketch>();
    ASSERT_NE(sketch, nullptr);
    std::size_t seen = 0;
    // Twice, the second time with the cars moved on: marks follow them.
    for (double seconds : {1.0, 4.0}) {
        t.runFor(seconds, kFrame);
        VehicleController* player = drivenVehicle(t.scenes());
        ASSERT_NE(player, nullptr);
        const Transform& at = player->transform();
        Vec3 ahead = at.forward();
        ahead.y = 0.0F;
        ahead = glm::normalize(ahead);
        const Vec3 right = glm::cross(Vec3(0.0F, 1.0F, 0.0F), ahead);
        std::vector<Vec2> expected;
        for (const Traffic::Car& car : traffic->cars()) {
            const Vec3 d = car.position - at.position();
            const Vec2 p(0.5F + glm::dot(d, right) / map->Range, 0.5F + glm::dot(d, ahead) / map->Range);
            if (std::fabs(p.x - 0.5F) < 0.45F && std::fabs(p.y - 0.5F) < 0.45F) expected.push_back(p);
        }
        std::vector<Vec2> marks;
        for (const Sketch::Stroke& s : sketch->strokes) {
            if (!s.filled || s.color.r != Minimap::kCarColour.r || s.color.g != Minimap::kCarColour.g) continue;
            ASSERT_EQ(s.points.size(), 4U);
            marks.push_back((s.points[0] + s.points[1] + s.points[2] + s.points[3]) * 0.25F);
            for (const Vec2 p : s.points) {
                EXPECT_TRUE(p.x >= 0.0F && p.x <= 1.0F && p.y >= 0.0F && p.y <= 1.0F) << "a mark spills off the map";
            }
        }
        for (const Vec2 e : expected) {
            const bool marked =
                std::any_of(marks.begin(), marks.end(), [&](Vec2 m) { return glm::length(m - e) < 1e-3F; });
            EXPECT_TRUE(marked) << "no mark for the car at " << e.x << ", " << e.y << " after " << seconds << " s";
        }
        for (const Vec2 m : marks) {
            const bool car = std::any_of(traffic->cars().begin(), traffic->cars().end(), [&](const Traffic::Car& c) {
                const Vec3 d = c.position - at.position();
                return glm::length(
                           Vec2(0.5F + glm::dot(d, right) / map->Range, 0.5F + glm::dot(d, ahead) / map->Range) - m) <
                       1e-3F;
            });
            EXPECT_TRUE(car) << "a mark where no car is";
        }
        seen += expected.size();
    }
    EXPECT_GT(seen, 0U) << "no traffic car came within the map's reach";
}

TEST(NavigationContentTest, MinimapFollowsThePlayerWithTheWayAlongTheRoads) {
    TestEngine t(withRealContent());
    ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
    t.frame(kFrame);
    t.store().setInt("Mode", 1);
    t.store().setInt("selectedPlayer", 0);
    Qor_SecretData::Instance().CurrentMission = 0;
    ASSERT_TRUE(t.loadScene("GamePlay"));
    t.runFor(0.5, kFrame);
    auto* map = t.scenes().findComponent<Minimap>();
    auto* roads = t.scenes().findComponent<RoadNetwork>();
    ASSERT_TRUE(map != nullptr && roads != nullptr);
    auto* sketch = map->object().find<Sketch>();
    ASSERT_NE(sketch, nullptr);
    VehicleController* car = drivenVehicle(t.scenes());
    ASSERT_NE(car, nullptr);

    auto check = [&](const char* where) {
        SCOPED_TRACE(where);
        SceneObject* destination = t.scenes().firstTagged("Finish");
        ASSERT_NE(destination, nullptr);
        const std::vector<Vec3>& way = map->way();
        ASSERT_GE(way.size(), 2U);
        EXPECT_LT(glm::length(way.back() - destination->transform().position()), 0.01F) << "ends at the destination";
        for (std::size_t i = 0; i + 1 < way.size(); ++i) EXPECT_TRUE(roads->onRoad(way[i])) << "way point " << i;

        const Transform& at = car->transform();
        Vec3 ahead = at.forward();
        ahead.y = 0.0F;
        ahead = glm::normalize(ahead);
        const Vec3 right = glm::cross(Vec3(0.0F, 1.0F, 0.0F), ahead);
        auto onMap = [&](Vec3 p) {
            const Vec3 d = p - at.position();
            return Vec2(0.5F + glm::dot(d, right) / map->Range, 0.5F + glm::dot(d, ahead) / map->Range);
        };
        const Sketch::Stroke* drawn = nullptr;
        for (const Sketch::Stroke& s : sketch->strokes) {
            if (!s.filled && s.color.r == Minimap::kWayColour.r && s.color.b == Minimap::kWayColour.b) drawn = &s;
        }
        ASSERT_NE(drawn, nullptr) << "no way drawn";
        ASSERT_EQ(drawn->points.size(), way.size() + 1);
        EXPECT_LT(glm::length(drawn->points.front() - Vec2(0.5F)), 1e-4F) << "starts at the player, in the centre";
        for (std::size_t i = 0; i < way.size(); ++i) {
            EXPECT_LT(glm::length(drawn->points[i + 1] - onMap(way[i])), 1e-3F) << "way point " << i;
        }
    };
    check("at the mission's start");

    // Past the way's first turn, on the leg after it: that turn drops off the
    // way at once, and the way is drawn from the player to the next one.
    {
        const std::vector<Vec3> way = map->way();
        ASSERT_GE(way.size(), 3U) << "the mission's way should turn";
        const Vec3 leg = glm::normalize(way[1] - way[0]);
        car->transport(way[0] + leg * 8.0F + Vec3(0.0F, 0.5F, 0.0F),
                       glm::quatLookAtLH(Vec3(leg.x, 0.0F, leg.z) / std::hypot(leg.x, leg.z), Vec3(0, 1, 0)));
        t.frames(2, kFrame);
        ASSERT_EQ(map->way().size(), way.size() - 1) << "the turn passed is still on the way";
        EXPECT_LT(glm::length(map->way().front() - way[1]), 0.01F);
        check("past the first turn");
    }

    // Elsewhere on a road, turned a quarter: the map follows and turns with it.
    const RoadSegment& far = *std::max_element(roads->Segments.begin(), roads->Segments.end(),
                                               [&](const RoadSegment& a, const RoadSegment& b) {
                                                   return glm::length(a.From - car->transform().position()) <
                                                          glm::length(b.From - car->transform().position());
                                               });
    car->transport(far.From + Vec3(0.0F, 0.5F, 0.0F), eulerDegrees(Vec3(0.0F, 90.0F, 0.0F)));
    t.runFor(Minimap::kRouteSeconds + 0.1, kFrame);
    check("moved across town");

    // Off the road, a few steps from the destination: straight there, not round by the roads.
    SceneObject* destination = t.scenes().firstTagged("Finish");
    ASSERT_NE(destination, nullptr);
    Vec3 spot(0.0F);
    bool found = false;
    for (float x = -600.0F; x <= 600.0F && !found; x += 10.0F) {
        for (float z = -600.0F; z <= 600.0F && !found; z += 10.0F) {
            const Vec3 p(x, 0.0F, z);
            found =
                !roads->onRoad(p) && !roads->onRoad(p + Vec3(6.0F, 0.0F, 0.0F)) && roads->nearest(p).distance > 8.0F;
            if (found) spot = p;
        }
    }
    ASSERT_TRUE(found) << "no ground off the roads";
    destination->transform().setPosition(spot);
    car->transport(spot + Vec3(6.0F, 0.5F, 0.0F), eulerDegrees(Vec3(0.0F, 0.0F, 0.0F)));
    t.runFor(Minimap::kRouteSeconds + 0.1, kFrame);
    ASSERT_EQ(map->way().size(), 1U);
    EXPECT_LT(glm::length(map->way().front() - spot), 0.01F);
}

// The ground's picture is kept while the player stays in a cell of the map's
// grid and made again in another; wherever the player drives, the road under
// the car is under the arrow at the map's centre, whichever way it is turned.
TEST(NavigationContentTest, MinimapKeepsItsGroundPictureWithinACellAndPlacesItUnderThePlayer) {
    TestEngine t(withRealContent());
    ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
    t.frame(kFrame);
    t.store().setInt("Mode", 1);
    t.store().setInt("selectedPlayer", 0);
    Qor_SecretData::Instance().CurrentMission = 0;
    ASSERT_TRUE(t.loadScene("GamePlay"));
    t.runFor(0.5, kFrame);
    auto* map = t.scenes().findComponent<Minimap>();
    auto* roads = t.scenes().findComponent<RoadNetwork>();
    ASSERT_TRUE(map != nullptr && roads != nullptr);
    const Sketch::Backdrop& ground = map->object().find<Sketch>()->backdrop;
    VehicleController* car = drivenVehicle(t.scenes());
    ASSERT_NE(car, nullptr);

    // The distance on the map from its centre to the nearest road drawn.
    auto roadFromCentre = [&] {
        float best = 1e9F;
        for (const Sketch::Stroke& s : *ground.strokes) {
            if (s.filled || s.points.size() != 2) continue;
            const Vec2 a = ground.place(s.points[0]);
            const Vec2 b = ground.place(s.points[1]);
            const Vec2 ab = b - a;
            const float k = std::clamp(glm::dot(Vec2(0.5F) - a, ab) / std::max(glm::dot(ab, ab), 1e-9F), 0.0F, 1.0F);
            best = std::min(best, glm::length(Vec2(0.5F) - (a + ab * k)));
        }
        return best;
    };
    const std::size_t picks[] = {0, roads->Segments.size() / 3, roads->Segments.size() / 2};
    const float turns[] = {0.0F, 90.0F, 215.0F};
    const void* before = nullptr;
    for (std::size_t i = 0; i < std::size(picks); ++i) {
        const RoadSegment& s = roads->Segments[picks[i]];
        SCOPED_TRACE("segment " + std::to_string(picks[i]));
        car->transport((s.From + s.To) * 0.5F + Vec3(0.0F, 0.5F, 0.0F), eulerDegrees(Vec3(0.0F, turns[i], 0.0F)));
        t.runFor(0.1, kFrame);
        ASSERT_NE(ground.strokes, nullptr);
        EXPECT_NE(ground.strokes.get(), before) << "a picture of the old cell";
        EXPECT_LT(roadFromCentre(), 0.02F) << "no road under the player";
        before = ground.strokes.get();
        car->transport(car->transform().position(), eulerDegrees(Vec3(0.0F, turns[i] + 30.0F, 0.0F)));
        t.runFor(0.1, kFrame);
        EXPECT_EQ(ground.strokes.get(), before) << "made again in the same cell";
    }
}

}  // namespace
}  // namespace wh::test
