// The loading panel's bar follows a real background load frame by frame: the
// gameplay scene, chosen in level selection, is built a third of its root
// objects a frame, its progress rises with each, and the bar shows it.

#include <gtest/gtest.h>

#include <vector>

#include "engine/store/Store.h"
#include "platform/ui.h"
#include "support/Files.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

void click(TestEngine& t, const char* path) {
    SceneObject* o = t.scenes().findByPath(path);
    ASSERT_NE(o, nullptr) << path;
    o->find<Button>()->click();
}

TEST(LoadingProgressTest, TheBarRisesWithTheLoadOnEveryFrameUntilTheSceneIsReady) {
    TestEngine t(withRealContent());
    ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
    t.frame();
    ASSERT_TRUE(t.loadScene("Qor_SelectLevel"));
    t.frames(2);
    click(t, "/Canvas/ModeSelection/Career");
    t.frame();
    click(t, "/Canvas/LevelSelection/LevelsPanel/1");
    SceneObject* fill = t.scenes().findByPath("/Canvas/LoadingScreen/Bar/Fill");
    ASSERT_NE(fill, nullptr);
    // What the bar shows on each frame, and the load's progress after it.
    std::vector<float> fills;
    std::vector<float> progress;
    for (int i = 0; i < 600 && t.scenes().activeSceneName() == "Qor_SelectLevel"; ++i) {
        fills.push_back(fill->find<Image>()->fillAmount());
        t.frame();
        if (const auto load = t.scenes().pendingLoad()) progress.push_back(load->progress());
    }
    ASSERT_EQ(t.scenes().activeSceneName(), "GamePlay");
    // A third of the scene built in each of two frames before the last.
    ASSERT_EQ(progress.size(), 2U) << "the load did not go in steps";
    EXPECT_GT(progress[0], 0.2F);
    EXPECT_GT(progress[1], progress[0] + 0.2F);
    EXPECT_LT(progress[1], 0.9F);
    // The bar shows each step on the next frame, as p / 0.9.
    ASSERT_GE(fills.size(), 2U);
    EXPECT_EQ(fills.front(), 0.0F) << "the bar starts empty, before the load starts";
    EXPECT_NEAR(fills.back(), progress[0] / 0.9F, 1e-5F);
    for (std::size_t i = 1; i < fills.size(); ++i) EXPECT_GE(fills[i], fills[i - 1]) << "frame " << i;
}

}  // namespace
}  // namespace wh::test
