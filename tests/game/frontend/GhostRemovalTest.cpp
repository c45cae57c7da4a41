// The settings dialogue's ghost button on the real menu: it says whether
// ghosts are kept, and pressing it deletes their files and nothing else.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "engine/sdk/GhostFolder.h"
#include "support/Files.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

namespace fs = std::filesystem;

// Two ghosts are saved under different kinds of name before the game starts, so the button has
// something to delete in both cases.
TEST(GhostRemovalTest, TheSettingsButtonDeletesEveryGhost) {
    TestEngine t(withRealContent());
    GhostFolder ghosts(t.saveDir() / "ghosts", t.contentDir());
    GhostRun run;
    run.vehicleName = "Car0";
    run.poses.resize(10);
    ASSERT_TRUE(ghosts.keepIfFaster("career-3", run));
    ASSERT_TRUE(ghosts.keepIfFaster("flying-2", run));
    ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
    t.frame(ScenarioRunner::kFrame);
    std::ostringstream out;
    ScenarioRunner runner(t.engine(), t.ads(), out);
    // The script goes from the splash scene to the menu, opens the settings and presses the
    // button. The button's own text must turn from "REMOVE GHOSTS" to "NO GHOSTS" while the menu
    // stays loaded. The runner's output is printed if a step fails.
    const int failed = runner.run(parseScenario(R"(
until-scene Qor_Menu 10
frames 2
click /Canvas/MainMenu/Settings
expect-text /Canvas/SettingDialogue/Window/RemoveGhosts/Text "REMOVE GHOSTS"
click /Canvas/SettingDialogue/Window/RemoveGhosts
expect-text /Canvas/SettingDialogue/Window/RemoveGhosts/Text "NO GHOSTS"
expect-scene Qor_Menu
)"));
    EXPECT_EQ(failed, 0) << out.str();
    // The count from the test's own GhostFolder and the file checks below must agree.
    EXPECT_EQ(ghosts.count(), 0U);
    EXPECT_FALSE(fs::exists(t.saveDir() / "ghosts" / "career-3.ghost"));
    EXPECT_FALSE(fs::exists(t.saveDir() / "ghosts" / "flying-2.ghost"));
    EXPECT_TRUE(fs::exists(t.saveDir() / "ghosts")) << "the folder itself stays";
}

}  // namespace
}  // namespace wh::test
