// The town's traffic over a minute of free roaming, on the real content:
// the cars drive, no two of them ever overlap, none leaves its lane outside
// a junction's turn, and none runs into the player's vehicle standing in its
// lane; the player running into one earns one sad emoji. The flying scene's
// town has the same traffic, which an aircraft passing over leaves alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/store/Store.h"
#include "game/levels/RoadNetwork.h"
#include "game/levels/Traffic.h"
#include "game/mission/player/DrivenVehicle.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/vehicle.h"
#include "support/Files.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

constexpr float kFrame = 1.0F / 60.0F;
constexpr float kCarHalfWidth = 0.9F;
constexpr float kCarHalfLength = 2.1F;

using Corners = std::array<Vec2, 4>;

Corners footprint(Vec3 at, Vec3 heading) {
    const Vec2 f = glm::normalize(Vec2(heading.x, heading.z));
    const Vec2 r(f.y, -f.x);
    const Vec2 c(at.x, at.z);
    return {c + f * kCarHalfLength + r * kCarHalfWidth, c + f * kCarHalfLength - r * kCarHalfWidth,
            c - f * kCarHalfLength - r * kCarHalfWidth, c - f * kCarHalfLength + r * kCarHalfWidth};
}

// Separating axes of two rectangles on the ground.
bool overlap(const Corners& a, const Corners& b) {
    for (const Corners* poly : {&a, &b}) {
        for (std::size_t i = 0; i < 4; ++i) {
            const Vec2 e = (*poly)[(i + 1) % 4] - (*poly)[i];
            const Vec2 n(-e.y, e.x);
            float aMin = 1e9F, aMax = -1e9F, bMin = 1e9F, bMax = -1e9F;
            for (const Vec2& p : a) {
                aMin = std::min(aMin, glm::dot(n, p));
                aMax = std::max(aMax, glm::dot(n, p));
            }
            for (const Vec2& p : b) {
                bMin = std::min(bMin, glm::dot(n, p));
                bMax = std::max(bMax, glm::dot(n, p));
            }
            if (aMax < bMin || bMax < aMin) return false;
        }
    }
    return true;
}

class TrafficTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
        t.frame(kFrame);
        t.store().setInt("Mode", 2);
        t.store().setInt("selectedPlayer", 0);
        Qor_SecretData::Instance().CurrentMission = 20;  // free roaming
        ASSERT_TRUE(t.loadScene("GamePlay"));
        t.frame(kFrame);
        SceneObject* o = t.scenes().findByPath("/Town/Traffic");
        ASSERT_NE(o, nullptr);
        traffic = o->find<Traffic>();
        ASSERT_NE(traffic, nullptr);
        ASSERT_TRUE(traffic->Roads);
        roads = traffic->Roads.get();
    }

    // Puts the player's vehicle at p, facing along heading.
    void placePlayer(Vec3 p, Vec3 heading) {
        SceneObject* player = t.scenes().findByPath("/Vehicles/Car0");
        ASSERT_NE(player, nullptr);
        VehicleController* vc = player->findAllBelow<VehicleController>(false).front();
        vc->transport(p, eulerDegrees(Vec3(0.0F, glm::degrees(std::atan2(heading.x, heading.z)), 0.0F)));
    }

    // Sad emoji on the screen now.
    int sadEmoji() {
        int n = 0;
        forEachObject(t.scenes(), [&](SceneObject& o) {
            if (o.live() && o.name().rfind("EmojiSad", 0) == 0) ++n;
        });
        return n;
    }

    TestEngine t{withRealContent()};
    Traffic* traffic = nullptr;
    RoadNetwork* roads = nullptr;
};

TEST_F(TrafficTest, AMinuteOfCarsThatKeepToTheirLanesAndApart) {
    t.runFor(1.0, kFrame);
    placePlayer(Vec3(40.0F, 0.3F, -40.0F), Vec3(0, 0, 1));  // on the grass, out of the way
    const std::vector<Traffic::Car>& cars = traffic->cars();
    ASSERT_GE(cars.size(), 8U) << "the traffic did not start";
    std::vector<Vec3> start;
    std::vector<float> travelled(cars.size(), 0.0F);
    std::vector<Vec3> last;
    for (const auto& c : cars) last.push_back(c.position);
    SceneObject* player = t.scenes().firstTagged("Player");
    ASSERT_NE(player, nullptr);
    int overlaps = 0;
    int offLane = 0;
    float closestToPlayer = 1e9F;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        t.frame(kFrame);
        ASSERT_EQ(cars.size(), last.size());
        for (std::size_t i = 0; i < cars.size(); ++i) {
            const Traffic::Car& c = cars[i];
            travelled[i] += glm::length(c.position - last[i]);
            last[i] = c.position;
            closestToPlayer = std::min(closestToPlayer, glm::length(c.position - player->transform().position()));
            if (!traffic->inJunction(c.position)) {
                const RoadNetwork::Nearest n = roads->nearest(c.position);
                const float lane = 0.25F * roads->Segments[n.segment].Width;
                if (std::abs(n.distance - lane) > 0.6F && ++offLane <= 5) {
                    ADD_FAILURE() << "car " << i << " off its lane at (" << c.position.x << ", " << c.position.z
                                  << "), " << n.distance << " m from the centre line, frame " << frame;
                }
            }
            for (std::size_t j = i + 1; j < cars.size(); ++j) {
                if (overlap(footprint(c.position, c.heading), footprint(cars[j].position, cars[j].heading)) &&
                    ++overlaps <= 5) {
                    ADD_FAILURE() << "cars " << i << " and " << j << " overlap at (" << c.position.x << ", "
                                  << c.position.z << "), frame " << frame;
                }
            }
        }
    }
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(offLane, 0);
    // Every car got somewhere: a minute at town speed is several hundred metres.
    for (std::size_t i = 0; i < cars.size(); ++i) EXPECT_GT(travelled[i], 150.0F) << "car " << i;
    EXPECT_GT(closestToPlayer, 3.0F) << "a car ran into the player's vehicle";
}

// The player's vehicle standing in a lane: the car coming up behind it stops
// a gap short and waits there.
TEST_F(TrafficTest, ACarWaitsBehindThePlayersVehicleInItsLane) {
    t.runFor(1.0, kFrame);
    const std::vector<Traffic::Car>& cars = traffic->cars();
    ASSERT_FALSE(cars.empty());
    // A car with a long straight stretch ahead of it.
    std::size_t chosen = cars.size();
    for (std::size_t i = 0; i < cars.size() && chosen == cars.size(); ++i) {
        if (!cars[i].path.empty() && glm::length(cars[i].path.back() - cars[i].position) > 60.0F) chosen = i;
    }
    ASSERT_LT(chosen, cars.size()) << "no car on a long stretch";
    const Traffic::Car& car = cars[chosen];
    const Vec3 heading = glm::normalize(car.path.back() - car.position);
    placePlayer(car.position + heading * 30.0F + Vec3(0.0F, 0.3F, 0.0F), heading);
    SceneObject* player = t.scenes().findByPath("/Vehicles/Car0");
    t.runFor(15.0, kFrame);
    const float gap = glm::length(car.position - player->transform().position());
    EXPECT_GT(gap, 4.5F) << "the car drove into the player's vehicle";
    EXPECT_LT(gap, 15.0F) << "the car stopped nowhere near the player's vehicle";
    EXPECT_EQ(car.speed, 0.0F);
    EXPECT_EQ(sadEmoji(), 0) << "waiting behind is no crash";
}

// Driving into a car is a crash: one sad emoji, however long the two stay
// pressed together.
TEST_F(TrafficTest, RunningIntoACarEarnsOneSadEmoji) {
    t.runFor(1.0, kFrame);
    const std::vector<Traffic::Car>& cars = traffic->cars();
    ASSERT_FALSE(cars.empty());
    EXPECT_EQ(sadEmoji(), 0);
    const Traffic::Car& car = cars.front();
    placePlayer(car.position + car.heading * 3.5F + Vec3(0.0F, 0.3F, 0.0F), -car.heading);
    t.runFor(0.5, kFrame);
    EXPECT_EQ(sadEmoji(), 1);
    t.runFor(1.0, kFrame);
    EXPECT_LE(sadEmoji(), 1);
}

// The flying scene's town, north of the runway, has its cars in the lanes of
// its roads; the aircraft flying low over one neither stops it nor counts as
// a crash.
TEST(FlyingTrafficTest, TheTownUnderTheAircraftHasItsTrafficInItsLanes) {
    TestEngine t{withRealContent()};
    ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
    t.frame(kFrame);
    t.store().setInt("Mode", 3);
    t.store().setInt("selectedPlayer", 4);
    t.store().setInt("LevelFlying", 1);
    Qor_SecretData::Instance().CurrentMission = 0;
    ASSERT_TRUE(t.loadScene("FlyingMode"));
    t.runFor(3.0, kFrame);
    SceneObject* o = t.scenes().findByPath("/Town/Traffic");
    ASSERT_NE(o, nullptr) << "no traffic in the flying town";
    const Traffic* traffic = o->find<Traffic>();
    ASSERT_TRUE(traffic != nullptr && traffic->Roads);
    const RoadNetwork& roads = *traffic->Roads;
    const std::vector<Traffic::Car>& cars = traffic->cars();
    ASSERT_GE(cars.size(), 8U) << "the traffic did not start";
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const Traffic::Car& c = cars[i];
        // The cars stand where the town's roads are drawn, not where the
        // driving scene has them.
        ASSERT_NE(c.object.get(), nullptr);
        EXPECT_LT(glm::length(c.object->transform().position() - c.position), 0.01F) << "car " << i;
        const RoadNetwork::Nearest n = roads.nearest(c.position);
        ASSERT_GE(n.distance, 0.0F);
        EXPECT_NEAR(n.distance, 0.25F * roads.Segments[n.segment].Width, 0.6F) << "car " << i << " off its lane";
        const SceneObject* town = t.scenes().findByPath("/Town");
        const Vec3 inTown = c.position - town->transform().position();
        EXPECT_LT(std::max(std::abs(inTown.x), std::abs(inTown.z)), 800.0F) << "car " << i << " outside the town";
    }
    // The aircraft held 12 m over the lane a little ahead of a moving car.
    std::size_t chosen = cars.size();
    for (std::size_t i = 0; i < cars.size() && chosen == cars.size(); ++i) {
        if (cars[i].speed > 3.0F && !cars[i].path.empty() &&
            glm::length(cars[i].path.back() - cars[i].position) > 40.0F)
            chosen = i;
    }
    ASSERT_LT(chosen, cars.size()) << "no car driving a long stretch";
    const Traffic::Car& car = cars[chosen];
    VehicleController* plane = drivenVehicle(t.scenes());
    ASSERT_NE(plane, nullptr);
    int sad = 0;
    float slowest = 1e9F;
    const Quat along = eulerDegrees(Vec3(0.0F, glm::degrees(std::atan2(car.heading.x, car.heading.z)), 0.0F));
    for (int frame = 0; frame < 120; ++frame) {
        plane->transport(car.position + car.heading * 6.0F + Vec3(0.0F, 12.0F, 0.0F), along);
        t.frame(kFrame);
        slowest = std::min(slowest, car.speed);
        forEachObject(t.scenes(), [&](SceneObject& e) {
            if (e.live() && e.name().rfind("EmojiSad", 0) == 0) ++sad;
        });
    }
    EXPECT_GT(slowest, 2.0F) << "the car braked for the aircraft above it";
    EXPECT_EQ(sad, 0) << "flying over a car is no crash";
}

}  // namespace
}  // namespace wh::test
