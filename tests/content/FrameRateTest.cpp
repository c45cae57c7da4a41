// The battery setting of the menu's settings panel: the loop's frame rate
// switches between 60 and 30, is stored under "FrameRate" and holds from the
// next launch on.

#include <gtest/gtest.h>

#include <sstream>

#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "engine/store/Store.h"
#include "support/Files.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

class FrameRateTest : public ::testing::Test {
protected:
    // Starts as the game starts: the splash scene's objects first.
    void launch() {
        ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
        t.frame();
    }
    int play(const std::string& text) {
        ScenarioRunner runner(t.engine(), t.ads(), out);
        return runner.run(parseScenario(text));
    }
    int rate() { return t.engine().os().frameRate(); }

    TestEngine t{withRealContent()};
    std::ostringstream out;
};

TEST_F(FrameRateTest, SettingsButtonSwitchesTheRateAndStoresIt) {
    launch();
    EXPECT_EQ(rate(), 60) << "nothing stored: smooth";
    EXPECT_EQ(play("load Qor_Menu\nwait 0.5\n"
                   "click /Canvas/MainMenu/Settings\n"
                   "until-active /Canvas/SettingDialogue/Window/FrameRate 2\n"
                   "expect-text /Canvas/SettingDialogue/Window/FrameRate/Text \"60 FPS\"\n"
                   "click /Canvas/SettingDialogue/Window/FrameRate\n"
                   "expect-int FrameRate 30\n"
                   "expect-text /Canvas/SettingDialogue/Window/FrameRate/Text \"30 FPS: BATTERY\"\n"),
              0)
        << out.str();
    EXPECT_EQ(rate(), 30);
    EXPECT_EQ(play("click /Canvas/SettingDialogue/Window/FrameRate\nexpect-int FrameRate 60\n"), 0) << out.str();
    EXPECT_EQ(rate(), 60);
}

TEST_F(FrameRateTest, StoredChoiceHoldsFromLaunchAndAnOddValuePlaysSmooth) {
    struct Case {
        int stored;
        int expected;
    } const cases[] = {{30, 30}, {60, 60}, {45, 60}, {0, 60}};
    for (const Case& c : cases) {
        t.store().setInt("FrameRate", c.stored);
        t.engine().os().setFrameRate(60);
        launch();
        EXPECT_EQ(rate(), c.expected) << "stored " << c.stored;
    }
}

}  // namespace
}  // namespace wh::test
