// Pixels of the game's own screens, drawn from the real content: the
// completion panel with the reward it paid.

#include <gtest/gtest.h>

#include "engine/store/Store.h"
#include "game/mission/Qor_GameHandler.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/ui.h"
#include "window/WindowRig.h"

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

}  // namespace
}  // namespace wh::test
