// Pixels of the game's own screens, drawn from the real content: the
// completion panel with the reward it paid, and the main menu over its
// backdrop of the town.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/store/Store.h"
#include "engine/window/WindowRig.h"
#include "game/levels/Traffic.h"
#include "game/mission/Qor_GameHandler.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/drawing.h"
#include "platform/ui.h"

namespace wh::test {
namespace {

TEST(GameScreensTest, CompletionPanelShowsTheRewardItPaid) {
    TestEngineOptions o;
    o.realContent = true;
    TestEngine t(o);
    ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
    t.frame();
    t.store().setInt("Mode", 1);
    Qor_SecretData::Instance().CurrentMission = 0;
    ASSERT_TRUE(t.loadScene("GamePlay"));
    t.frames(10);
    Qor_GameHandler* mission = Qor_GameHandler::instance.get();
    ASSERT_NE(mission, nullptr);
    mission->MissionAccomplishd();
    t.frames(2);
    const int reward = t.store().getInt("coins", 0);
    ASSERT_GT(reward, 0);

    PictureRig picture(t.engine().contentDir(), nullptr);
    picture.draw(t.engine(), 1280, 720);

    // The panel's window covers the middle of the screen in its own colour.
    SceneObject* window = t.scenes().findByPath("/Canvas/MissionComplete/Window");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->live());
    const Color panel = window->find<Image>()->color;
    const Color middle = picture.pixel(640, 360);
    EXPECT_NEAR(middle.r, panel.r, 0.08F);
    EXPECT_NEAR(middle.g, panel.g, 0.08F);
    EXPECT_NEAR(middle.b, panel.b, 0.08F);

    // The amount is drawn as text inside the panel, and its pixels differ from the panel.
    const UiCommand* amount = nullptr;
    for (const auto& c : picture.shown().ui) {
        if (c.kind == UiCommand::Kind::Text && c.text == std::to_string(reward)) amount = &c;
    }
    ASSERT_NE(amount, nullptr) << "no text \"" << reward << "\" is drawn";
    int inked = 0;
    for (int y = static_cast<int>(amount->rect.y); y < static_cast<int>(amount->rect.bottom()); ++y) {
        for (int x = static_cast<int>(amount->rect.x); x < static_cast<int>(amount->rect.right()); ++x) {
            const Color c = picture.pixel(static_cast<float>(x), static_cast<float>(y));
            if (c.r > panel.r + 0.3F) ++inked;  // the amount is written in a light colour
        }
    }
    EXPECT_GT(inked, 20);
}

// Behind the main menu: a corner of the town built from its own models (the
// street, buildings of several kinds, trees, lamps, the shown car) with its
// traffic under way, and no plain boxes but the ground. The menu is up for
// as long as the player reads it, so a frame costs no more than a gameplay
// frame at the lowest quality (122 draw calls and 32k triangles then).
TEST(GameScreensTest, MenuBackdropIsTheTownAtLessThanAGameplayFrame) {
    TestEngineOptions o;
    o.realContent = true;
    TestEngine t(o);
    ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
    t.frame();
    ASSERT_TRUE(t.loadScene("Qor_Menu"));
    t.runFor(1.0);
    SceneObject* backdrop = t.scenes().findByPath("/Backdrop");
    ASSERT_NE(backdrop, nullptr);
    std::set<std::string> buildings;
    std::set<std::string> files;
    for (const Model* m : backdrop->findAllBelow<Model>(false)) {
        files.insert(m->file);
        if (m->file.rfind("buildings/", 0) == 0) buildings.insert(m->file);
    }
    EXPECT_GE(buildings.size(), 5U) << "a street of one kind of building";
    for (const char* file : {"town/menu_street.glb", "props/tree.glb", "props/street_lamp.glb"}) {
        EXPECT_EQ(files.count(file), 1U) << file;
    }
    const std::vector<Traffic*> traffic = backdrop->findAllBelow<Traffic>(false);
    ASSERT_EQ(traffic.size(), 1U);
    ASSERT_FALSE(traffic.front()->cars().empty()) << "no traffic";
    const Vec3 before = traffic.front()->cars().front().position;
    t.runFor(2.0);
    EXPECT_GT(glm::length(traffic.front()->cars().front().position - before), 5.0F) << "the traffic stands still";

    PictureRig picture(t.engine().contentDir(), nullptr);
    picture.draw(t.engine(), 1280, 720);
    EXPECT_LE(picture.shown().scene.shapes.size(), 1U) << "boxes besides the ground";
    const RenderStats& cost = picture.renderer().renderer().stats();
    EXPECT_GT(cost.modelsDrawn, 20);
    EXPECT_LE(cost.drawCalls, 110);
    EXPECT_LE(cost.triangles, 30000U);
}

}  // namespace
}  // namespace wh::test
