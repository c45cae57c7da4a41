// A machine with no sound output: the game, started in its window, says so in
// one line and plays the gameplay scene silently to the end of its frames.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "support/TestEngine.h"

namespace wh::test {
namespace {

TEST(NoSoundDevice, OneLineSaysSoAndTheGamePlaysSilently) {
    TestEngine t;  // for its temporary folders
    // OpenAL Soft offered only an output that does not exist.
    const auto conf = t.saveDir() / "no-output.conf";
    std::ofstream(conf) << "[general]\ndrivers=no-such-output\n";
    const std::string cmd = "env ALSOFT_CONF=" + conf.string() + " SDL_VIDEODRIVER=offscreen " + WH_BINARY +
                            " --scene GamePlay --frames 30 --save-dir " + t.saveDir().string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string output;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p) != nullptr) output += buf;
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;

    int soundLines = 0;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("sound") != std::string::npos) ++soundLines;
    }
    EXPECT_EQ(soundLines, 1) << output;
    EXPECT_NE(output.find("sound: no sound device could be opened; the game plays silently"), std::string::npos)
        << output;
    EXPECT_NE(output.find("scene GamePlay"), std::string::npos) << "the gameplay scene ran\n" << output;
}

}  // namespace
}  // namespace wh::test
