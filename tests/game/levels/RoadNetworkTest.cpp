// The road network: nearest road points, on-road checks and routes along
// the centre lines, on a small network loaded from a scene file, and the
// town's own network checked against the town it describes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/levels/RoadNetwork.h"
#include "support/LogLines.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

// A square block 100 m a side, a spur east of it, a road standing alone far
// north and one broken segment of no length:
//
//   (0,100)---(100,100)       (0,500)--(100,500)
//      |          |
//   (0,0)-----(100,0)---(200,0)
constexpr const char* kBlock = R"({"objects": [
    {"name": "Roads", "components": [{"type": "RoadNetwork", "Segments": [
        {"From": [0, 0, 0], "To": [100, 0, 0], "Width": 10, "Lanes": 2, "Main": true},
        {"From": [100, 0, 0], "To": [100, 0, 100], "Width": 10},
        {"From": [100, 0, 100], "To": [0, 0, 100], "Width": 10},
        {"From": [0, 0, 100], "To": [0, 0, 0], "Width": 10},
        {"From": [100, 0, 0], "To": [200, 0, 0], "Width": 6, "Lanes": 1},
        {"From": [50, 0, 50], "To": [50, 0, 50]},
        {"From": [0, 0, 500], "To": [100, 0, 500]}]}]}]})";

class RoadNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.writeScene("Block", kBlock);
        ASSERT_TRUE(t.loadScene("Block"));
        t.frame();
        SceneObject* roads = t.scenes().findByPath("/Roads");
        ASSERT_NE(roads, nullptr);
        net = roads->find<RoadNetwork>();
        ASSERT_NE(net, nullptr);
    }

    LogLines log;
    TestEngine t;
    RoadNetwork* net = nullptr;
};

TEST_F(RoadNetworkTest, LoadsEverySegmentWithItsFields) {
    ASSERT_EQ(net->Segments.size(), 7U);
    EXPECT_EQ(net->Segments[0].To, Vec3(100, 0, 0));
    EXPECT_TRUE(net->Segments[0].Main);
    EXPECT_FALSE(net->Segments[1].Main);
    EXPECT_EQ(net->Segments[4].Width, 6.0F);
    EXPECT_EQ(net->Segments[4].Lanes, 1);
    EXPECT_EQ(net->Segments[1].Lanes, 2);
}

// The broken segment is named once and never answers a query, even for a
// point right on it.
TEST_F(RoadNetworkTest, ABrokenSegmentIsReportedAndLeftOut) {
    EXPECT_EQ(log.errorsContaining("RoadNetwork on /Roads: Segments[5]"), 1);
    EXPECT_FALSE(net->usable(5));
    EXPECT_NE(net->nearest(Vec3(50, 0, 50)).segment, 5U);
    EXPECT_FALSE(net->onRoad(Vec3(50, 0, 50)));
}

TEST_F(RoadNetworkTest, NearestPointAndOnRoad) {
    struct Case {
        Vec3 p;
        std::size_t segment;
        Vec3 point;
        float along;
        bool onRoad;
    };
    const std::vector<Case> cases = {
        {Vec3(30, 0, 4), 0, Vec3(30, 0, 0), 0.3F, true},       // inside the half width
        {Vec3(30, 0, 6), 0, Vec3(30, 0, 0), 0.3F, false},      // just off the kerb
        {Vec3(-20, 0, -20), 0, Vec3(0, 0, 0), 0.0F, false},    // beyond an end: clamped to it
        {Vec3(150, 0, 2.5F), 4, Vec3(150, 0, 0), 0.5F, true},  // the narrow spur
        {Vec3(150, 0, 4), 4, Vec3(150, 0, 0), 0.5F, false},   {Vec3(97, 0, 60), 1, Vec3(100, 0, 60), 0.6F, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.z);
        const RoadNetwork::Nearest n = net->nearest(c.p);
        EXPECT_EQ(n.segment, c.segment);
        EXPECT_NEAR(glm::length(n.point - c.point), 0.0F, 1e-3F);
        EXPECT_NEAR(n.along, c.along, 1e-4F);
        EXPECT_NEAR(n.distance, glm::length(c.p - c.point), 1e-3F);
        EXPECT_EQ(net->onRoad(c.p), c.onRoad);
    }
}

// Routes follow the centre lines through the junctions and take the shorter
// way round the block; the last point is the destination itself.
TEST_F(RoadNetworkTest, RoutesGoTheShortWayThroughTheJunctions) {
    struct Case {
        const char* what;
        Vec3 from;
        Vec3 to;
        std::vector<Vec3> points;
    };
    const std::vector<Case> cases = {
        {"along one road", Vec3(10, 0, 1), Vec3(60, 0, -1), {Vec3(60, 0, 0), Vec3(60, 0, -1)}},
        {"round the corner", Vec3(10, 0, 0), Vec3(3, 0, 30), {Vec3(0, 0, 0), Vec3(0, 0, 30), Vec3(3, 0, 30)}},
        {"spur to the far side, past two corners",
         Vec3(180, 0, 0),
         Vec3(40, 0, 102),
         {Vec3(100, 0, 0), Vec3(100, 0, 100), Vec3(40, 0, 100), Vec3(40, 0, 102)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Vec3> route = net->route(c.from, c.to);
        ASSERT_EQ(route.size(), c.points.size());
        for (std::size_t i = 0; i < route.size(); ++i) EXPECT_NEAR(glm::length(route[i] - c.points[i]), 0.0F, 1e-3F);
    }
    EXPECT_TRUE(net->route(Vec3(10, 0, 0), Vec3(50, 0, 505)).empty()) << "the lone road is not connected";
}

TEST(RoadNetworkEmptyTest, AnEmptyNetworkAnswersNothing) {
    TestEngine t;
    SceneObject& o = t.object("Roads");
    RoadNetwork& net = o.addComponent<RoadNetwork>();
    EXPECT_LT(net.nearest(Vec3(0.0F)).distance, 0.0F);
    EXPECT_FALSE(net.onRoad(Vec3(0.0F)));
    EXPECT_TRUE(net.route(Vec3(0.0F), Vec3(10.0F)).empty());
}

}  // namespace
}  // namespace wh::test
