// The accessibility panel of the menu's settings: each option is stored under
// its own key, shows its state from the store when the menu opens again, and
// changes the game where it should.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "engine/store/Store.h"
#include "support/Files.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

class AccessibilityTest : public ::testing::Test {
protected:
    // The splash scene runs for one frame first, so that whatever its objects set up is in place
    // before a script loads the menu or the mission.
    void SetUp() override {
        ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
        t.frame();
    }
    // Clears the output first, so a failure message shows this call alone. The engine and its
    // store stay, which is how a second call sees what the first one stored.
    int play(const std::string& text) {
        out.str("");
        ScenarioRunner runner(t.engine(), t.ads(), out);
        return runner.run(parseScenario(text));
    }

    TestEngine t{withRealContent()};
    std::ostringstream out;
};

// Loads the menu afresh, so the panel has to take its state from the store and not from objects of
// an earlier visit. Each until-active waits for the next element before the script goes on,
// because a click on something not yet shown would miss.
constexpr const char* kOpenPanel =
    "load Qor_Menu\nwait 0.5\n"
    "click /Canvas/MainMenu/Settings\n"
    "until-active /Canvas/SettingDialogue/Window/Accessibility 2\n"
    "click /Canvas/SettingDialogue/Window/Accessibility\n"
    "until-active /Canvas/AccessibilityPanel/Window 2\n";

// The cases share one engine and run in order. The first visit expects the key to be absent, so
// for ColourScheme it also proves that the three switches before it did not write its key.
TEST_F(AccessibilityTest, EachSwitchStoresItsKeyAndShowsItAgainOnTheNextVisit) {
    struct Case {
        const char* button;
        const char* key;
        const char* off;
        const char* on;
    } const cases[] = {
        {"ReducedMotion", "ReducedMotion", "MOTION: FULL", "MOTION: REDUCED"},
        {"AutoGas", "AutoGas", "AUTO GAS: OFF", "AUTO GAS: ON"},
        {"SteeringAssist", "SteeringAssist", "STEERING AID: OFF", "STEERING AID: ON"},
        {"ColourScheme", "ColourScheme", "COLOURS: STANDARD", "COLOURS: SAFE + SYMBOLS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const std::string at = std::string("/Canvas/AccessibilityPanel/Window/") + c.button;
        // First visit: nothing stored shows the off text, one click stores 1 and changes the text
        // at once, and Done closes the panel.
        EXPECT_EQ(play(std::string(kOpenPanel) + "expect-absent " + c.key + "\nexpect-text " + at + "/Text \"" + c.off +
                       "\"\nclick " + at + "\nexpect-int " + c.key + " 1\nexpect-text " + at + "/Text \"" + c.on +
                       "\"\nclick /Canvas/AccessibilityPanel/Window/Done\n" +
                       "expect-active /Canvas/AccessibilityPanel false\n"),
                  0)
            << out.str();
        // Second visit: the menu is loaded again and must show the on text from the stored 1. The
        // next click stores 0; the key is not removed.
        EXPECT_EQ(play(std::string(kOpenPanel) + "expect-text " + at + "/Text \"" + c.on + "\"\nclick " + at +
                       "\nexpect-int " + c.key + " 0\n"),
                  0)
            << out.str();
    }
}

// Clicks go round from 100 to 125 to 150 and back to 100.
TEST_F(AccessibilityTest, TheTextSizeStepsThroughItsSizesAndAnOddStoredValueShowsTheAuthoredSize) {
    const std::string at = "/Canvas/AccessibilityPanel/Window/TextScale";
    EXPECT_EQ(play(std::string(kOpenPanel) + "expect-text " + at + "/Text \"TEXT SIZE: 100 %\"\n" + "click " + at +
                   "\nexpect-int TextScale 125\nclick " + at + "\nexpect-int TextScale 150\n" + "expect-text " + at +
                   "/Text \"TEXT SIZE: 150 %\"\nclick " + at + "\nexpect-int TextScale 100\n"),
              0)
        << out.str();
    // 400 is not one of the sizes, so the panel shows 100 %, and the next click stores 125, the
    // step after 100. The value is stored before the menu loads, since the panel has to meet it on
    // opening.
    EXPECT_EQ(play(std::string("set-int TextScale 400\n") + kOpenPanel + "expect-text " + at +
                   "/Text \"TEXT SIZE: 100 %\"\nclick " + at + "\nexpect-int TextScale 125\n"),
              0)
        << out.str();
}

// Puts the choice of mode, player and mission in place. Callers append their own settings and then
// the load of GamePlay, so the scene starts with these values. The mission index counts from 0, so
// 0 is Mission 1.
constexpr const char* kMission =
    "ads fill=1,latency=0,length=1,fail-open=0\n"
    "set-int Mode 1\nset-int selectedPlayer 0\n"
    "set Qor_SecretData.CurrentMission 0\n";

// Mission 1 starts on a straight with its first checkpoint round a corner.
TEST_F(AccessibilityTest, WithBothDrivingAidsTheCarTakesTheRoadToTheFirstCheckpointHandsOff) {
    // The control run: with no aid and no touch the speed is still 0 after 5 seconds, so the drive
    // below can only come from the aids.
    EXPECT_EQ(play(std::string(kMission) + "load GamePlay\nwait 5\n" +
                   "expect-text /Canvas/HUD/CarControls/Speedometer/Value 0\n"),
              0)
        << "without the aids the car waits for the player\n"
        << out.str();
    // GamePlay is loaded again after both keys are stored, which starts the mission anew. Neither
    // script presses a control. A stage count of 1 within 30 seconds means that the car took the
    // corner as well as the straight.
    EXPECT_EQ(play(std::string(kMission) + "set-int AutoGas 1\nset-int SteeringAssist 1\nload GamePlay\nwait 30\n" +
                   "expect-text /Canvas/HUD/Stages/Count 1\n"),
              0)
        << out.str();
}

}  // namespace
}  // namespace wh::test
