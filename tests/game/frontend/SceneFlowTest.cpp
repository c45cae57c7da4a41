// Scene flow: scene names, the splash screen, the loading screen and the auto-hiding panels.

#include <gtest/gtest.h>

#include "game/frontend/DisCloseWqat.h"
#include "game/frontend/FrontendRig.h"
#include "game/frontend/Qor_SplashMain.h"
#include "game/frontend/ReadyNextScene.h"
#include "game/frontend/Scenes.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

// Drives scene changes and self-hiding panels in a TestEngine and checks the state just before and
// just after each expected change. The splash gets its target as an enum value, while the loading
// screen reads a scene name from the static ReadyNextScene::NAME_Of_Scene. That static outlives a
// test, so tests that set it also clear it. The waits of the splash and of the panels count game
// time, so a time scale of 0 holds them.
constexpr const char* kEmptyScene = R"({"objects": [{"name": "Here"}]})";

TEST(SceneNamesTest, EachValueNamesItsSceneAndOthersNameNothing) {
    const std::pair<int, const char*> cases[] = {{0, "Qor_SplashScene"},
                                                 {1, "Qor_Menu"},
                                                 {2, "Qor_PlayerSelection"},
                                                 {3, "Qor_SelectLevel"},
                                                 {4, "GamePlay"},
                                                 {5, "FlyingMode"},
                                                 {6, ""},
                                                 {-1, ""}};
    LogLines log;
    for (const auto& [number, name] : cases) {
        EXPECT_EQ(sceneName(static_cast<Scenes>(number)), name) << number;
    }
    // Only 6 and -1 lie outside the range 0 to 5. Each gives an empty name and logs one error,
    // which makes two.
    EXPECT_EQ(log.errorsContaining("is not one of the six scenes"), 2);
}

TEST(SplashTest, OpensComingSceneAfterItsGameTimeAndNotWhileTimeStands) {
    TestEngine t;
    t.writeScene("Qor_Menu", kEmptyScene);
    auto& splash = t.object("Splash").addComponent<Qor_SplashMain>();
    splash.ComingScene = Scenes::Qor_Menu;
    splash.TimetoSwitch = 2.0F;
    t.runtime().time().setTimeScale(0.0F);
    // Five seconds would be well past the 2.0 wait if they counted. At scale 0 they add nothing,
    // so the later 1.9 is still too short and 1.9 + 0.2 = 2.1 is enough.
    t.runFor(5.0);
    EXPECT_NE(t.scenes().activeSceneName(), "Qor_Menu");
    t.runtime().time().setTimeScale(1.0F);
    t.runFor(1.9);
    EXPECT_NE(t.scenes().activeSceneName(), "Qor_Menu");
    t.runFor(0.2);
    t.frames(3);  // the background load takes a few frames
    EXPECT_EQ(t.scenes().activeSceneName(), "Qor_Menu");
}

// The loading screen, kept across the load so that its bar and label can be seen afterwards.
class LoadingScreenTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ReadyNextScene::NAME_Of_Scene = "Target";
        t.writeScene("Target", kEmptyScene);
        t.writeScene("Start", kEmptyScene);
        // Start is loaded before the objects are made, so the only load they live through is the
        // one the loader begins.
        ASSERT_TRUE(t.loadScene("Start"));
        root = &t.object("Loading");
        label = &t.object("L_Txt", root);
        if (GetParam()) bar = &t.object("Bar", root).addComponent<Image>();
        loader = &root->addComponent<ReadyNextScene>();
        loader->L_Txt = label->handle();
        if (bar != nullptr) {
            bar->setFillAmount(0.0F);
            loader->SLIDER = bar->handle<Image>();
        }
        // The label and the bar are children of root, so keeping root keeps them too, and the raw
        // pointers below stay usable once Target has replaced Start.
        t.scenes().keepAcrossLoads(*root);
    }
    void TearDown() override { ReadyNextScene::NAME_Of_Scene.clear(); }

    TestEngine t;
    SceneObject* root = nullptr;
    SceneObject* label = nullptr;
    // Stays null in the run without a bar. SLIDER is then left unset, and the loader must still
    // finish the load.
    Image* bar = nullptr;
    ReadyNextScene* loader = nullptr;
};

TEST_P(LoadingScreenTest, FillsTowardsNineTenthsThenHidesLabelAndActivatesInTheSameFrame) {
    std::vector<float> fills;
    // The limit of ten frames turns a load that never finishes into a failed assertion below
    // instead of an endless loop.
    for (int i = 0; i < 10 && t.scenes().activeSceneName() != "Target"; ++i) {
        // Progress is read before the frame runs, because one and the same frame may make the load
        // ready, hide the label and switch the scene. The operation may still be null on the first
        // pass.
        if (loader->asyncOpe && loader->asyncOpe->progress() < 0.9F) {
            EXPECT_TRUE(label->ownActive()) << "label hidden before the load is ready, frame " << i;
        }
        t.frame();
        if (bar != nullptr) fills.push_back(bar->fillAmount());
    }
    ASSERT_EQ(t.scenes().activeSceneName(), "Target");
    EXPECT_FALSE(label->ownActive());
    ASSERT_NE(loader->asyncOpe, nullptr);
    EXPECT_TRUE(loader->asyncOpe->isDone());
    if (bar != nullptr) {
        // This empty scene is built in the frame it is read: the bar goes from
        // empty to full.
        ASSERT_GE(fills.size(), 2U);
        EXPECT_FLOAT_EQ(fills.front(), 0.0F);
        EXPECT_FLOAT_EQ(fills.back(), 1.0F);
        for (float f : fills) EXPECT_LE(f, 1.0F);
    }
    t.frames(3);  // a done load sets nothing more
    if (bar != nullptr) {
        EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0F);
    }
}

INSTANTIATE_TEST_SUITE_P(BarOrNoBar, LoadingScreenTest, ::testing::Bool(),
                         [](const auto& c) { return c.param ? "WithBar" : "WithoutBar"; });

TEST(LoadingScreenFailureTest, EmptyNameLoadsNothingAndLeavesTheScreenAsItIs) {
    TestEngine t;
    LogLines log;
    ReadyNextScene::NAME_Of_Scene.clear();
    t.writeScene("Start", kEmptyScene);
    ASSERT_TRUE(t.loadScene("Start"));
    auto& root = t.object("Loading");
    auto& label = t.object("L_Txt", &root);
    auto& bar = t.object("Bar", &root).addComponent<Image>();
    // A quarter is neither empty nor full, so a write of either value to the bar would show.
    bar.setFillAmount(0.25F);
    auto& loader = root.addComponent<ReadyNextScene>();
    loader.L_Txt = label.handle();
    loader.SLIDER = bar.handle<Image>();
    t.frames(5);
    EXPECT_EQ(t.scenes().activeSceneName(), "Start");
    EXPECT_EQ(loader.asyncOpe, nullptr);
    EXPECT_TRUE(label.ownActive());
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.25F);
    // Five frames have run but one error is expected, so the failure must not be reported again
    // each frame.
    EXPECT_EQ(log.errorsContaining("NAME_Of_Scene is empty"), 1);
}

TEST(LoadingScreenFailureTest, MissingSceneIsRefusedAndTheCurrentSceneStays) {
    TestEngine t;
    ReadyNextScene::NAME_Of_Scene = "NoSuchScene";
    t.writeScene("Start", kEmptyScene);
    ASSERT_TRUE(t.loadScene("Start"));
    auto& loader = t.object("Loading").addComponent<ReadyNextScene>();
    t.frames(5);
    // Cleared before the checks, since a failing ASSERT leaves the test at once and the name would
    // stay set for later tests.
    ReadyNextScene::NAME_Of_Scene.clear();
    EXPECT_EQ(t.scenes().activeSceneName(), "Start");
    // Unlike the empty name, a missing scene does yield an operation, and that operation reports
    // the failure.
    ASSERT_NE(loader.asyncOpe, nullptr);
    EXPECT_TRUE(loader.asyncOpe->failed());
}

class AutoHideTest : public ::testing::Test {
protected:
    void SetUp() override {
        panel = &t.object("Toast");
        // The panel is made inactive before the component is added, so the wait starts when a test
        // activates the panel and not during set-up.
        panel->setActive(false);
        panel->addComponent<DisCloseWqat>().time = 2.0F;
    }
    TestEngine t;
    SceneObject* panel = nullptr;
};

TEST_F(AutoHideTest, HidesAfterItsTimeNotBefore) {
    panel->setActive(true);
    t.runFor(1.9);
    EXPECT_TRUE(panel->ownActive());
    t.runFor(0.2);
    EXPECT_FALSE(panel->ownActive());
}

TEST_F(AutoHideTest, ReactivationStartsAFreshWait) {
    panel->setActive(true);
    t.runFor(1.5);
    panel->setActive(false);
    t.runFor(1.0);  // the old wait would have run out here; deactivation ended it
    panel->setActive(true);
    // Had the first 1.5 seconds been carried over, the total of 3.0 would have hidden the panel by
    // now. A fresh wait ends only between 1.5 and 1.5 + 0.6 = 2.1.
    t.runFor(1.5);
    EXPECT_TRUE(panel->ownActive()) << "the second activation must wait its full time";
    t.runFor(0.6);
    EXPECT_FALSE(panel->ownActive());
}

TEST_F(AutoHideTest, WaitStandsStillAtTimeScaleZero) {
    panel->setActive(true);
    t.runtime().time().setTimeScale(0.0F);
    t.runFor(10.0);
    EXPECT_TRUE(panel->ownActive());
    t.runtime().time().setTimeScale(1.0F);
    t.runFor(2.1);
    EXPECT_FALSE(panel->ownActive());
}

}  // namespace
}  // namespace wh::test
