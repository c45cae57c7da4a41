// "Watch replay" of the result panels. The button shows where the window
// offers it and only asks; the replay it starts is a second wheelhouse
// process (--replay with --watch-from, as the window starts it), which plays
// the run exactly in a window of its own and leaves the player's save
// byte-identical.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/store/Store.h"
#include "platform/ui.h"
#include "support/Files.h"

namespace wh::test {
namespace {

namespace fs = std::filesystem;

TEST(WatchReplayButtonTest, ShowsWhereReplaysAreOfferedAndOnlyAsks) {
    for (const bool offered : {false, true}) {
        SCOPED_TRACE(offered ? "the window" : "headless");
        TestEngine t;
        t.writeScene("Panel", R"({"objects": [{"name": "Watch", "components": [
            {"type": "WatchReplayButton"},
            {"type": "Button", "onClick": [{"target": "/Watch", "call": "WatchReplayButton.WatchReplay"}]}]}]})");
        t.engine().desktopOs().offerReplays(offered);
        t.store().setInt("coins", 250);
        const auto before = t.store().entries();
        ASSERT_TRUE(t.loadScene("Panel"));
        t.frame();
        SceneObject* button = t.scenes().findByPath("/Watch");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->ownActive(), offered);
        if (!offered) {
            t.engine().desktopOs().watchReplay();
            EXPECT_FALSE(t.engine().desktopOs().takeWatchRequest()) << "nothing to ask where nothing is offered";
            continue;
        }
        button->find<Button>()->click();
        EXPECT_TRUE(t.engine().desktopOs().takeWatchRequest());
        EXPECT_FALSE(t.engine().desktopOs().takeWatchRequest()) << "one click, one replay";
        EXPECT_EQ(t.store().entries(), before) << "asking changes nothing of the save";
    }
}

// Every file under folder, by its path inside it, with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = readFile(e.path());
    }
    return files;
}

TEST(WatchReplayTest, TheLastRunPlaysInAWindowAndLeavesTheSaveByteIdentical) {
    if (!fs::exists(WH_BINARY)) GTEST_SKIP() << "build the wheelhouse target first";
    const fs::path dir = fs::temp_directory_path() / ("wheelhouse-watch-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path home = dir / "home";
    const fs::path save = home / ".local" / "share" / "wheelhouse";  // the default save folder here
    const fs::path tape = dir / "last-run.replay";
    auto run = [&](const std::string& env, const std::string& arguments, std::string& out) {
        const fs::path file = dir / "run.out";
        const std::string cmd = "cd '" + dir.string() +
                                "' && env -u XDG_DATA_HOME -u DISPLAY -u WAYLAND_DISPLAY HOME='" + home.string() +
                                "' " + env + " '" + WH_BINARY + "' " + arguments + " > '" + file.string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        out = readFile(file);
        return status;
    };
    fs::create_directories(save);
    std::string out;
    // A mission that pays: coins and the next mission go into the player's save.
    ASSERT_EQ(run("",
                  "--headless --script '" + std::string(WH_SOURCE_CONTENT_DIR) +
                      "/scenarios/gameplay-career-complete.txt' --record '" + tape.string() + "'",
                  out),
              0)
        << out;
    const auto before = snapshot(save);
    ASSERT_TRUE(before.count("store.db")) << out;

    const std::string text = readFile(tape);
    const nlohmann::json recorded = nlohmann::json::parse(text.substr(0, text.rfind("\nchecksum")));
    long frames = 0;
    for (const auto& span : recorded["frameTimes"]) frames += span[0].get<long>();
    ASSERT_GT(frames, 100);
    // The last half second shows at its pace; the rest plays unseen.
    const int status = run("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy",
                           "--replay '" + tape.string() + "' --watch-from " + std::to_string(frames - 30) +
                               " --content '" + WH_SOURCE_CONTENT_DIR + "' --size 640x360",
                           out);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("window: OpenGL ES 3"), std::string::npos) << "it played in a window:\n" << out;
    EXPECT_NE(out.find("the replay ended in the state the recorded run ended in"), std::string::npos) << out;
    EXPECT_TRUE(snapshot(save) == before) << "watching changed the player's save folder";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace wh::test
