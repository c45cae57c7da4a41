// PNG pictures: the encoder's file read back, and the screenshot command of
// the binary without a display.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/window/PngWriter.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

// PNG stores its numbers with the high byte first, so the bytes 0, 0, 1, 64 give 320. The caller
// must have four bytes in reach.
std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

struct Png {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<unsigned char> raw;  // filter byte and RGB per row
    // Empty when the file was read without a fault. Reading goes on after a bad CRC, so a later
    // fault replaces an earlier one.
    std::string error;
};

// Reads the chunks back, checking each CRC, and inflates the pixels.
Png readPng(const std::vector<unsigned char>& file) {
    Png png;
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 8 || !std::equal(signature, signature + 8, file.begin())) {
        png.error = "no PNG signature";
        return png;
    }
    std::vector<unsigned char> packed;
    std::size_t at = 8;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so even an empty one
    // takes 12 bytes.
    while (at + 12 <= file.size()) {
        const std::uint32_t len = be32(&file[at]);
        const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
        // A chunk that claims more data than the file holds ends the loop before anything is read
        // past the end.
        if (at + 12 + len > file.size()) break;
        // The CRC covers the type and the data but not the length field, hence the start at 4 and
        // the 4 extra bytes.
        const uLong crc = crc32(0L, &file[at + 4], len + 4);
        if (crc != be32(&file[at + 8 + len])) png.error = "bad CRC in " + type;
        if (type == "IHDR") {
            png.width = be32(&file[at + 8]);
            png.height = be32(&file[at + 12]);
        }
        // The pixel data may be split over several IDAT chunks that form a single zlib stream, so
        // they are joined before inflating.
        if (type == "IDAT") packed.insert(packed.end(), file.begin() + at + 8, file.begin() + at + 8 + len);
        if (type == "IEND") break;
        at += 12 + len;
    }
    // Each row is one filter byte and three bytes per pixel: a 3x2 picture needs 2 * (1 + 9) = 20
    // bytes.
    uLongf size = png.height * (1 + png.width * 3);
    png.raw.resize(size);
    // uncompress sets size to the number of bytes it produced, so a stream that is too short for
    // the picture is caught as well as a damaged one.
    if (uncompress(png.raw.data(), &size, packed.data(), packed.size()) != Z_OK || size != png.raw.size()) {
        png.error = "pixels do not inflate";
    }
    return png;
}

TEST(PngWriterTest, PixelsComeBackAsWritten) {
    FrameBuffer picture(3, 2);
    picture.clear(packColor(Color{0.0F, 0.0F, 0.0F, 1.0F}));
    picture.fillRect(0, 0, 1, 1, Color{1.0F, 0.0F, 0.0F, 1.0F});
    // The right and bottom edges are exclusive, so this fills just the last pixel of the second
    // row, and the fill above just the first pixel of the first row.
    picture.fillRect(2, 1, 3, 2, Color{0.0F, 0.0F, 1.0F, 1.0F});
    const Png png = readPng(PngWriter::encode(picture));
    ASSERT_EQ(png.error, "");
    EXPECT_EQ(png.width, 3U);
    EXPECT_EQ(png.height, 2U);
    // Per row: filter 0, then red, green and blue of each pixel.
    const std::vector<unsigned char> expected = {0, 255, 0, 0, 0, 0, 0, 0, 0, 0,     //
                                                 0, 0,   0, 0, 0, 0, 0, 0, 0, 255};  //
    EXPECT_EQ(png.raw, expected);
}

TEST(PngWriterTest, UnwritablePlaceIsRefusedWithAReason) {
    FrameBuffer picture(4, 4);
    std::string error;
    EXPECT_FALSE(PngWriter::write(picture, "/nonexistent-folder/shot.png", error));
    // The message has to name the path, so that a user can tell which file was refused.
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos) << error;
}

struct CommandRun {
    // Stays -1 when the command could not be started or did not exit by itself, which no real exit
    // code can equal.
    int code = -1;
    std::string output;
};

// The binary with no display in reach.
CommandRun run(const std::string& args) {
    CommandRun r;
    // Error output is merged into the pipe, so the tests can search messages from either stream.
    // The arguments pass through the shell and are split at spaces.
    FILE* p =
        popen(("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(WH_BINARY) + " " + args + " 2>&1")
                  .c_str(),
              "r");
    if (p == nullptr) return r;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p) != nullptr) r.output += buf;
    // The output is read to its end first, so the child cannot block on a full pipe while pclose
    // waits for it. The result is a wait status, from which the exit code must be extracted.
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::vector<unsigned char> readFile(const std::filesystem::path& f) {
    // Binary mode keeps the bytes as they are, which the signature and the CRCs depend on.
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ScreenshotCommandTest, WritesThePictureOfAChosenSceneWithoutADisplay) {
    TestEngine t;
    t.writeScene("Sample", R"({ "objects": [] })");
    t.writeScene("Red", R"({ "objects": [ { "name": "All", "components": [
        { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0] },
        { "type": "Image", "color": [1, 0, 0, 1] } ] } ] })");
    const auto shot = t.saveDir() / "red.png";
    const std::string common = "--content " + t.contentDir().string() + " --save-dir " + t.saveDir().string();
    // The binary is a separate process and shares only the folders with this engine, so the scene
    // reaches it through the files written above.
    const CommandRun r = run(common + " --scene Red --size 320x180 --after 0.2 --screenshot " + shot.string());
    ASSERT_EQ(r.code, 0) << r.output;
    const Png png = readPng(readFile(shot));
    ASSERT_EQ(png.error, "");
    EXPECT_EQ(png.width, 320U);
    EXPECT_EQ(png.height, 180U);
    // Skips 90 rows of 961 bytes, the filter byte and 160 pixels: 86490 + 1 + 480 = 86971, the red
    // byte of pixel (160, 90).
    const std::size_t middle = 90 * (1 + 320 * 3) + 1 + 160 * 3;
    EXPECT_EQ(png.raw[middle], 255);
    EXPECT_EQ(png.raw[middle + 1], 0);

    const CommandRun badSize = run(common + " --size 320by180 --screenshot " + shot.string());
    // A malformed option exits with 2, while a picture that cannot be written exits with 1 below.
    EXPECT_EQ(badSize.code, 2);
    EXPECT_NE(badSize.output.find("WIDTHxHEIGHT"), std::string::npos) << badSize.output;
    const CommandRun badPlace = run(common + " --screenshot /nonexistent-folder/shot.png");
    EXPECT_EQ(badPlace.code, 1);
    EXPECT_NE(badPlace.output.find("cannot write /nonexistent-folder/shot.png"), std::string::npos) << badPlace.output;
}

// The window path end to end on SDL's off-screen video driver and software
// renderer: real time, the frame-time readout, then out after --frames.
TEST(WindowRunTest, PlaysInAWindowOnTheSoftwareRendererAndStops) {
    TestEngine t;
    t.writeScene("Sample", R"({ "objects": [ { "name": "Cam", "components": [ { "type": "Camera" } ] },
        { "name": "Box", "position": [0, 0, 5], "components": [ { "type": "Shape" } ] } ] })");
    CommandRun r;
    // The drivers are fixed by environment variables, so the run needs no display, sound device or
    // graphics card.
    const std::string cmd = "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software " +
                            std::string(WH_BINARY) + " --content " + t.contentDir().string() + " --save-dir " +
                            t.saveDir().string() + " --frames 20 --show-fps 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[512];
    while (std::fgets(buf, sizeof buf, p) != nullptr) r.output += buf;
    const int status = pclose(p);
    // The exit code means something only after a normal exit; a run ended by a signal stops the
    // test here with its output.
    ASSERT_TRUE(WIFEXITED(status)) << r.output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << r.output;
    EXPECT_NE(r.output.find("window: renderer software"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("ran "), std::string::npos) << "the window plays, it does not run headless frames";
}

}  // namespace
}  // namespace wh::test
