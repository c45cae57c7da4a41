// The headless tour, started the way a new user starts the game without a
// display: it plays the whole road from the splash to a completed mission and
// the garage, ends with every expectation met, never shows the view from
// inside a building or prop, and leaves the player's own save alone.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace wh::test {
namespace {

namespace fs = std::filesystem;

TEST(TourTest, PlaysToTheEndOnAFreshSaveOfItsOwn) {
    const fs::path binary = WH_BINARY;
    if (!fs::exists(binary)) GTEST_SKIP() << "build the wheelhouse target first: " << binary;
    const fs::path home = fs::temp_directory_path() / ("wheelhouse-tour-home-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    const fs::path out = home / "tour.out";
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME='" + home.string() +
                            "' XDG_DATA_HOME='" + (home / "data").string() + "' '" + binary.string() + "' > '" +
                            out.string() + "' 2>/dev/null";
    const int status = std::system(cmd.c_str());
    std::ifstream in(out);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(status, 0) << text.str();
    for (const char* line :
         {"scene Qor_Menu", "scene Qor_PlayerSelection", "scene Qor_SelectLevel", "scene GamePlay",
          "event \"Level complete\"", "coins 150 -> 300", "camera inside a collider on 0 frames", " 0 failed"}) {
        EXPECT_NE(text.str().find(line), std::string::npos) << "missing \"" << line << "\" in\n" << text.str();
    }
    EXPECT_FALSE(fs::exists(home / "data" / "wheelhouse")) << "the tour wrote into the player's save folder";
    fs::remove_all(home);
}

}  // namespace
}  // namespace wh::test
