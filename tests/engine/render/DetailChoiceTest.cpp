// Far copies take over beyond a distance, with a margin either way so that a
// model at the border does not flip as the camera sways.

#include <gtest/gtest.h>

#include "engine/render/DetailChoice.h"

namespace wh::test {
namespace {

const int kTree = 0;
constexpr float kFrom = 200.0F;

TEST(DetailChoiceTest, SwitchesPastTheBorderOnlyBeyondTheMargin) {
    struct Step {
        float distance;
        bool far;
    };
    // The camera drives away from a tree and back.
    const Step steps[] = {{150.0F, false}, {205.0F, false}, {219.0F, false}, {221.0F, true},
                          {200.0F, true},  {181.0F, true},  {179.0F, false}, {200.0F, false}};
    DetailChoice choice;
    const glm::mat4 at(1.0F);
    for (const Step& s : steps) {
        EXPECT_EQ(choice.far(&kTree, at, s.distance, kFrom), s.far) << s.distance;
        choice.endFrame();
    }
}

TEST(DetailChoiceTest, APlacementNotSeenBeforeTakesTheBorderAsItIs) {
    DetailChoice choice;
    glm::mat4 at(1.0F);
    EXPECT_FALSE(choice.far(&kTree, at, 150.0F, kFrom));
    choice.endFrame();
    at[3].x = 5.0F;  // it moved: another placement
    EXPECT_TRUE(choice.far(&kTree, at, 205.0F, kFrom));
    choice.endFrame();
    choice.endFrame();  // a frame without it
    at[3].x = 0.0F;
    EXPECT_TRUE(choice.far(&kTree, at, 205.0F, kFrom)) << "the first placement was forgotten";
}

}  // namespace
}  // namespace wh::test
