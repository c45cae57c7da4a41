// The headless tour, started the way a new user starts the game without a
// display: it plays the whole road from the splash to a completed mission and
// the garage, then every career mission with the autopilot; it ends with
// every expectation met, never shows the view from inside a building or prop,
// and leaves the player's own save alone. Each career mission takes the
// autopilot between half a minute and two and a half minutes of game time, on
// a way that turns at least half a circle in all.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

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
    const std::regex timing(R"(career mission (\d+): ([0-9.]+) s of game time, the ways turned (\d+) degrees)");
    std::set<int> timed;
    const std::string all = text.str();
    for (std::sregex_iterator m(all.begin(), all.end(), timing), end; m != end; ++m) {
        const int mission = std::stoi((*m)[1]);
        const double seconds = std::stod((*m)[2]);
        const int degrees = std::stoi((*m)[3]);
        timed.insert(mission);
        EXPECT_GE(seconds, 30.0) << "career mission " << mission << " is over too soon";
        EXPECT_LE(seconds, 150.0) << "career mission " << mission << " takes too long";
        EXPECT_GE(degrees, 180) << "career mission " << mission << " hardly needs steering";
    }
    for (int mission = 1; mission <= 20; ++mission)
        EXPECT_TRUE(timed.count(mission)) << "no time for career mission " << mission;
    EXPECT_FALSE(fs::exists(home / "data" / "wheelhouse")) << "the tour wrote into the player's save folder";
    fs::remove_all(home);
}

}  // namespace
}  // namespace wh::test
