// The town of the gameplay scene, made by art/town.py: its road network is
// whole, every lane of it has ground (or the bridge) under it and nothing
// solid standing on it, the missions' starts and pickups stand on its roads,
// and the ground is tiles that cover the whole town.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/RigidBodyWorld.h"
#include "game/levels/RoadNetwork.h"
#include "platform/physics.h"
#include "support/Files.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

// The walls stand this far from the centre; the wheel rays miss boxes much
// larger than a tile.
constexpr float kTownHalf = 800.0F;
constexpr float kLargestTile = 400.0F;

class TownContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(t.loadScene("GamePlay"));
        t.runFor(0.1);  // the colliders join the physics world at its first step
        SceneObject* roads = t.scenes().findByPath("/Town/Roads");
        ASSERT_NE(roads, nullptr);
        net = roads->find<RoadNetwork>();
        ASSERT_NE(net, nullptr) << "/Town/Roads has no RoadNetwork";
        world = t.engine().physics();
        ASSERT_NE(world, nullptr);
    }

    TestEngine t{withRealContent()};
    RoadNetwork* net = nullptr;
    Physics* world = nullptr;
};

TEST_F(TownContentTest, EveryRoadIsUsableAndReachesEveryOther) {
    ASSERT_FALSE(net->Segments.empty());
    const auto middle = [&](std::size_t i) { return 0.5F * (net->Segments[i].From + net->Segments[i].To); };
    for (std::size_t i = 0; i < net->Segments.size(); ++i) {
        SCOPED_TRACE("segment " + std::to_string(i));
        EXPECT_TRUE(net->usable(i));
        EXPECT_FALSE(net->route(middle(0), middle(i)).empty());
    }
}

// Every few metres of every lane: the surface under the wheels is where the
// network says, and no building, wall or prop stands in the way.
TEST_F(TownContentTest, EveryLaneHasRoadUnderItAndNothingOnIt) {
    int blocked = 0;
    int unsupported = 0;
    for (std::size_t i = 0; i < net->Segments.size(); ++i) {
        const RoadSegment& s = net->Segments[i];
        const Vec3 along = s.To - s.From;
        const float length = glm::length(along);
        const Vec3 side = glm::normalize(Vec3(along.z, 0.0F, -along.x));
        for (float k = 2.0F; k < length - 2.0F; k += 4.0F) {
            for (const float lane : {-0.25F, 0.25F}) {
                const Vec3 p = s.From + along * (k / length) + side * (lane * s.Width);
                const auto hit = world->raycast(p + Vec3(0, 3, 0), p - Vec3(0, 3, 0));
                if (!hit || std::abs(hit->point.y - p.y) > 0.3F) {
                    if (++unsupported <= 5)
                        ADD_FAILURE() << "no road surface under (" << p.x << ", " << p.y << ", " << p.z << ")";
                }
                if (world->touchesSolid(p + Vec3(0, 1.2F, 0), 0.9F)) {
                    if (++blocked <= 5)
                        ADD_FAILURE() << "something solid on the road at (" << p.x << ", " << p.z << ")";
                }
            }
        }
    }
    EXPECT_EQ(unsupported, 0);
    EXPECT_EQ(blocked, 0);
}

// The missions are laid out on the same roads: every start, checkpoint,
// pickup and free-roaming coin stands on one, but for the stunt runs'
// checkpoints between the ramps, past the end of the road (their Approach).
TEST_F(TownContentTest, EveryStartAndPickupStandsOnARoad) {
    std::vector<SceneObject*> sites;
    for (int m = 0; m < 20; ++m) {
        SceneObject* mission = t.scenes().findByPath("/Missions/Mission" + std::to_string(m));
        ASSERT_NE(mission, nullptr) << m;
        const bool stunt = t.scenes().findByPath(mission->path() + "/Approach") != nullptr;
        for (std::size_t i = 0; i < mission->childCount(); ++i) {
            SceneObject* o = mission->child(i);
            for (const char* kind : {"Spawn", "CheckPoint", "Coin Collectable", "Gems Box"}) {
                if (stunt && o->name().rfind("CheckPoint", 0) == 0) continue;
                if (o->name().rfind(kind, 0) == 0) sites.push_back(o);
            }
        }
    }
    SceneObject* coins = t.scenes().findByPath("/Missions/FreeRoam/Coins");
    ASSERT_NE(coins, nullptr);
    for (std::size_t i = 0; i < coins->childCount(); ++i) sites.push_back(coins->child(i));
    ASSERT_GT(sites.size(), 60U);
    for (SceneObject* o : sites) EXPECT_TRUE(net->onRoad(o->transform().position())) << o->path();
}

TEST_F(TownContentTest, TheGroundIsTilesThatCoverTheTown) {
    SceneObject* ground = t.scenes().findByPath("/Town/Ground");
    ASSERT_NE(ground, nullptr);
    for (Collider* c : ground->findAllBelow<Collider>(true)) {
        EXPECT_LE(std::max(c->size().x, c->size().z), kLargestTile) << c->object().path();
    }
    for (float x = -kTownHalf + 5.0F; x < kTownHalf; x += 50.0F) {
        for (float z = -kTownHalf + 5.0F; z < kTownHalf; z += 50.0F) {
            EXPECT_TRUE(world->raycast(Vec3(x, 60, z), Vec3(x, -5, z))) << "no ground at " << x << ", " << z;
        }
    }
}

}  // namespace
}  // namespace wh::test
