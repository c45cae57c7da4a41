// The controls panel of the menu's settings, on the game's own menu: each row
// shows its control's keys and gamepad input, a chosen slot waits for a key,
// a key taken from another control shows the swap, closing the panel stops
// the waiting, and the reset brings back the first bindings.

#include <gtest/gtest.h>

#include "engine/window/KeyboardInput.h"
#include "platform/ui.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

class ControlsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(t.loadScene("Qor_Menu"));
        t.frames(2);
        click("/Canvas/MainMenu/Settings");
        click("/Canvas/SettingDialogue/Window/Controls");
        t.frame();
    }
    static TestEngineOptions options() {
        TestEngineOptions o;
        o.realContent = true;
        return o;
    }
    void click(const std::string& path) {
        SceneObject* o = t.scenes().findByPath(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->live()) << path;
        o->find<Button>()->click();
    }
    std::string shown(const std::string& row, const std::string& slot) {
        return t.scenes()
            .findByPath("/Canvas/ControlsDialogue/Window/" + row + "/" + slot + "/Text")
            ->find<Label>()
            ->text;
    }
    void press(const char* key) {
        KeyboardInput::key(t.engine(), key, true, false, false);
        KeyboardInput::key(t.engine(), key, false, false, false);
        t.frame();
    }

    TestEngine t{options()};
};

TEST_F(ControlsPanelTest, ARowWaitsForAKeyAndShowsTheSwapWithTheControlThatHadIt) {
    EXPECT_EQ(shown("Gas", "Key"), "Up");
    EXPECT_EQ(shown("Gas", "SecondKey"), "W");
    EXPECT_EQ(shown("Gas", "Pad"), "Right Trigger");
    EXPECT_EQ(shown("Handbrake", "SecondKey"), "-");

    click("/Canvas/ControlsDialogue/Window/Brake/Key");
    t.frame();
    EXPECT_EQ(shown("Brake", "Key"), "PRESS A KEY");
    press("Up");
    EXPECT_EQ(shown("Brake", "Key"), "Up");
    EXPECT_EQ(shown("Gas", "Key"), "Down") << "gas gets brake's old key";
    EXPECT_EQ(t.runtime().prefs().getString("KeyBindings").rfind("gas=Down|W;brake=Up|S;", 0), 0U);

    click("/Canvas/ControlsDialogue/Window/Horn/Pad");
    t.frame();
    EXPECT_EQ(shown("Horn", "Pad"), "PRESS A BUTTON");
    click("/Canvas/ControlsDialogue/Window/Done");
    t.frame();
    EXPECT_FALSE(t.scenes().findByPath("/Canvas/ControlsDialogue")->ownActive());
    EXPECT_FALSE(t.runtime().vehicles().bindings().listening()) << "a closed panel takes no more keys";

    click("/Canvas/SettingDialogue/Window/Controls");
    click("/Canvas/ControlsDialogue/Window/Reset");
    t.frame();
    EXPECT_EQ(shown("Gas", "Key"), "Up");
    EXPECT_EQ(shown("Brake", "Key"), "Down");
}

}  // namespace
}  // namespace wh::test
