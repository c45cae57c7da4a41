// PNG pictures: a file written and read back, the screenshot command of the
// binary without a display, and the window on SDL's off-screen driver.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine/render/PngFile.h"
#include "engine/render/gpu/EglContext.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

// The PNG tests call PngFile directly in this process; the later ones start WH_BINARY through a
// shell with popen and judge it by its exit code and the text it prints. A TestEngine supplies the
// folders: a test writes its scenes there and passes the same paths as --content and --save-dir,
// so the child process loads what the test wrote. Output is read to its end before pclose gives
// the status. The picture round trip uses 3x2 pixels, four bytes each, so width and height cannot
// be swapped unnoticed.
TEST(PngFileTest, PixelsComeBackAsWritten) {
    TestEngine t;
    Picture picture{3, 2, std::vector<std::uint8_t>(3 * 2 * 4, 0)};
    picture.rgba[0] = 255;                    // top left red
    // Row 1, column 2 is pixel 5, which starts at byte 20; blue is its third byte, 22.
    picture.rgba[(1 * 3 + 2) * 4 + 2] = 255;  // bottom right blue
    // Alpha sits at bytes 3, 7 and so on up to 23, which makes all six pixels opaque.
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
    std::string error;
    const auto file = t.saveDir() / "tiny.png";
    ASSERT_TRUE(PngFile::write(picture, file, error)) << error;
    Picture back;
    ASSERT_TRUE(PngFile::read(file, back, error)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, picture.rgba);
}

// The reason has to contain the path that was asked for, so a user can tell which file failed.
TEST(PngFileTest, UnwritablePlaceAndUnreadableFileAreRefusedWithAReason) {
    Picture picture{4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 128)};
    std::string error;
    EXPECT_FALSE(PngFile::write(picture, "/nonexistent-folder/shot.png", error));
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos) << error;
    Picture back;
    EXPECT_FALSE(PngFile::read("/nonexistent-folder/shot.png", back, error));
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos) << error;
}

// The code stays -1 until a normal exit replaces it; no test here expects -1, so a run that never
// started cannot pass.
struct CommandRun {
    int code = -1;
    std::string output;
};

// The binary with no display in reach.
CommandRun run(const std::string& args) {
    CommandRun r;
    // The shell splits args at spaces, so they are written as on a command line. Error messages
    // join the normal output through 2>&1, which lets the tests search one string for both.
    FILE* p =
        popen(("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(WH_BINARY) + " " + args + " 2>&1")
                  .c_str(),
              "r");
    if (p == nullptr) return r;
    // A line longer than 511 characters arrives in pieces, which the appending joins again.
    char buf[512];
    while (std::fgets(buf, sizeof buf, p) != nullptr) r.output += buf;
    const int status = pclose(p);
    // pclose returns a packed wait status; the exit code is in it only after a normal exit.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(ScreenshotCommandTest, WritesThePictureOfAChosenSceneWithoutADisplay) {
    TestEngine t;
    t.writeScene("Sample", R"({ "objects": [] })");
    // Anchors from 0 to 1 with zero offsets stretch the rectangle over the whole screen. Sample
    // has no objects, so a red middle pixel also shows that --scene was followed.
    t.writeScene("Red", R"({ "objects": [ { "name": "All", "components": [
        { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0] },
        { "type": "Image", "color": [1, 0, 0, 1] } ] } ] })");
    const auto shot = t.saveDir() / "red.png";
    const std::string common = "--content " + t.contentDir().string() + " --save-dir " + t.saveDir().string();
    const CommandRun r = run(common + " --scene Red --size 320x180 --after 0.2 --screenshot " + shot.string());
    ASSERT_EQ(r.code, 0) << r.output;
    Picture png;
    std::string error;
    ASSERT_TRUE(PngFile::read(shot, png, error)) << error;
    EXPECT_EQ(png.width, 320);
    EXPECT_EQ(png.height, 180);
    // Row 90, column 160 of the 320x180 picture: (28800 + 160) * 4 = byte 115840, the red of that
    // pixel.
    const std::size_t middle = (90 * 320 + 160) * 4;
    EXPECT_EQ(png.rgba[middle], 255);
    EXPECT_EQ(png.rgba[middle + 1], 0);

    // A malformed option exits with 2 and a picture that cannot be written with 1, so a calling
    // script can tell them apart.
    const CommandRun badSize = run(common + " --size 320by180 --screenshot " + shot.string());
    EXPECT_EQ(badSize.code, 2);
    EXPECT_NE(badSize.output.find("WIDTHxHEIGHT"), std::string::npos) << badSize.output;
    const CommandRun badPlace = run(common + " --screenshot /nonexistent-folder/shot.png");
    EXPECT_EQ(badPlace.code, 1);
    EXPECT_NE(badPlace.output.find("cannot write /nonexistent-folder/shot.png"), std::string::npos) << badPlace.output;
}

// The window path end to end on SDL's off-screen video driver, which gives
// an OpenGL ES context through EGL: real time, the frame-time readout, then
// out after --frames.
TEST(WindowRunTest, PlaysInAWindowOnOpenGlEsAndStops) {
    TestEngine t;
    t.writeScene("Sample", R"({ "objects": [ { "name": "Cam", "components": [ { "type": "Camera" } ] },
        { "name": "Box", "position": [0, 0, 5], "components": [ { "type": "Shape" } ] } ] })");
    CommandRun r;
    // Built here and not through run(), which removes the SDL_VIDEODRIVER this test has to set.
    // The dummy audio driver needs no sound device, and --frames ends the run; without an end the
    // read loop below would keep waiting.
    const std::string cmd = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + std::string(WH_BINARY) +
                            " --content " + t.contentDir().string() + " --save-dir " + t.saveDir().string() +
                            " --frames 20 --show-fps 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[512];
    while (std::fgets(buf, sizeof buf, p) != nullptr) r.output += buf;
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status)) << r.output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << r.output;
    EXPECT_NE(r.output.find("window: OpenGL ES 3"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("ran "), std::string::npos) << "the window plays, it does not run headless frames";
}

// A machine without OpenGL ES: EGL finds no driver. The window and the
// picture say so in one line naming the packages and fail; a headless run
// draws nothing and plays on.
TEST(NoGlesTest, WindowAndPictureFailClearlyWhileHeadlessRunsPlayOn) {
    TestEngine t;
    t.writeScene("Sample", R"({ "objects": [] })");
    // EGL's vendor loader takes its drivers from this list alone, and the path does not exist. The
    // trailing space matters: the window case goes on with another assignment, which env reads as
    // one more variable.
    const std::string noDriver =
        "env -u DISPLAY -u WAYLAND_DISPLAY __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent SDL_AUDIODRIVER=dummy ";
    const std::string common = " --content " + t.contentDir().string() + " --save-dir " + t.saveDir().string();
    struct Case {
        const char* name;
        std::string command;
        int code;
        bool namesPackages;
    };
    const Case cases[] = {
        {"window", "SDL_VIDEODRIVER=offscreen " + std::string(WH_BINARY) + common + " --frames 5", 1, true},
        {"picture", std::string(WH_BINARY) + common + " --screenshot " + (t.saveDir() / "x.png").string(), 1, true},
        {"headless", std::string(WH_BINARY) + common + " --headless --frames 5", 0, false},
    };
    for (const Case& c : cases) {
        CommandRun r;
        FILE* p = popen((noDriver + c.command + " 2>&1").c_str(), "r");
        ASSERT_NE(p, nullptr);
        char buf[512];
        while (std::fgets(buf, sizeof buf, p) != nullptr) r.output += buf;
        const int status = pclose(p);
        ASSERT_TRUE(WIFEXITED(status)) << c.name << ": " << r.output;
        EXPECT_EQ(WEXITSTATUS(status), c.code) << c.name << ": " << r.output;
        // Compared both ways: the window and picture cases must name the packages, and the
        // headless case must not.
        EXPECT_EQ(r.output.find(EglContext::kPackages) != std::string::npos, c.namesPackages)
            << c.name << ": " << r.output;
    }
}

}  // namespace
}  // namespace wh::test
