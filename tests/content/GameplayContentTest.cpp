// The game's own gameplay content (the town scene with its career missions and
// free roaming, the flying scene) loaded from content/ and played: scenario
// files of content/scenarios/ drive whole missions, and every mission left
// alone must neither finish nor fail by itself.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "game/progress/Qor_SecretData.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = WH_SOURCE_CONTENT_DIR;

TestEngineOptions realContent() {
    TestEngineOptions o;
    o.realContent = true;
    return o;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

struct ScenarioCase {
    const char* file;
};

std::string caseName(const ::testing::TestParamInfo<ScenarioCase>& info) {
    std::string name = fs::path(info.param.file).stem().string();
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

class GameplayScenarioTest : public ::testing::TestWithParam<ScenarioCase> {};

// Each scenario starts where the game starts: the splash scene's objects
// exist (ad facade, sound handler), then the script takes over.
TEST_P(GameplayScenarioTest, PlaysWithEveryExpectationMet) {
    const fs::path file = kContent / "scenarios" / GetParam().file;
    ASSERT_TRUE(fs::exists(file)) << file;
    TestEngine t(realContent());
    ASSERT_TRUE(t.loadScene("Qor_SplashScene"));
    t.frame(ScenarioRunner::kFrame);
    const ScenarioScript script = parseScenario(readFile(file));
    ASSERT_TRUE(script.errors.empty()) << script.errors.front();
    std::ostringstream out;
    ScenarioRunner runner(t.engine(), t.ads(), out);
    EXPECT_EQ(runner.run(script), 0) << out.str();
    EXPECT_GT(runner.passed(), 0) << out.str();
}

INSTANTIATE_TEST_SUITE_P(Gameplay, GameplayScenarioTest,
                         ::testing::Values(ScenarioCase{"gameplay-career-complete.txt"},
                                           ScenarioCase{"gameplay-timed-fail.txt"},
                                           ScenarioCase{"gameplay-parking-on-foot.txt"},
                                           ScenarioCase{"gameplay-fire-hose.txt"},
                                           ScenarioCase{"gameplay-fire-truck.txt"},
                                           ScenarioCase{"gameplay-free-roam.txt"}),
                         caseName);

}  // namespace
}  // namespace wh::test
