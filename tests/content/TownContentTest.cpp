// The town of the gameplay scene: its road network is whole (every segment
// usable, every road reachable from every other).

#include <gtest/gtest.h>

#include <string>

#include "game/levels/RoadNetwork.h"
#include "support/Files.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

class TownContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(t.loadScene("GamePlay"));
        t.frame();
        SceneObject* roads = t.scenes().findByPath("/Town/Roads");
        ASSERT_NE(roads, nullptr);
        net = roads->find<RoadNetwork>();
        ASSERT_NE(net, nullptr) << "/Town/Roads has no RoadNetwork";
    }

    TestEngine t{withRealContent()};
    RoadNetwork* net = nullptr;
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

}  // namespace
}  // namespace wh::test
