// Every scene of the game loaded right after every other, the second load
// asked for before the first scene's first frame: the first frame queues
// destroys (the other missions' content, effects), and the second load
// replaces the scene in the same frame, before those destroys are flushed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/Store.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> contentScenes() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(fs::path(WH_SOURCE_CONTENT_DIR) / "scenes")) {
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SceneSequenceTest, EveryOrderOfTwoScenesLoadsBackToBack) {
    const std::vector<std::string> scenes = contentScenes();
    ASSERT_GE(scenes.size(), 6u);
    for (const std::string& first : scenes) {
        for (const std::string& second : scenes) {
            SCOPED_TRACE(first + " then " + second);
            TestEngine t({.realContent = true});
            // Gameplay sets up a mission of the mode and removes the others' content.
            t.store().setInt("Mode", first == "FlyingMode" ? 3 : 1);
            ASSERT_TRUE(t.loadScene(first));
            t.scenes().loadScene(second);
            t.frame();  // the first scene's first frame, then the load of the second
            EXPECT_EQ(t.scenes().activeSceneName(), second);
            t.frames(3);
        }
    }
}

}  // namespace
}  // namespace wh::test
