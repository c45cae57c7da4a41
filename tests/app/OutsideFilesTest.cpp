// What the game reads from and writes to outside its save folder: a replay's
// frames stay encoded however long it says it is, and the files written for
// the player (replay, state dump, exported save) are owner-only whatever the umask.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/SaveTransfer.h"
#include "engine/core/Fingerprint.h"
#include "engine/core/InputTape.h"
#include "engine/core/OutsideFile.h"
#include "engine/sdk/TempFolder.h"
#include "engine/store/SqliteStore.h"
#include "support/Files.h"

namespace wh::test {
namespace {

namespace fs = std::filesystem;

// The body of a replay file (its checksum line is added by the caller).
std::string replayText(const std::string& frameTimes, const std::string& inputs) {
    // Both arguments are spliced in as raw JSON, so each must be a complete array. The text has no
    // trailing newline, and callers take the checksum over exactly these bytes.
    const std::string body =
        R"({"kind":"wheelhouse replay","format":1,"program":"1","content":"c","seed":1,"ads":"","scene":"",)"
        R"("window":false,"consent":"","save":[],"frameTimes":)" +
        frameTimes + R"(,"inputs":)" + inputs + R"(,"last":[],"endState":"e"})";
    return body;
}

TEST(OutsideFilesTest, AReplayOfHundredMillionFramesStaysOneRunInMemory) {
    // One run of 99,999,999 frames numbered from 0, so the second input sits on the very last
    // frame, 99,999,998.
    const std::string body =
        replayText(R"([[99999999,"0.016666668"]])", R"([{"frame":5,"before":[["click","@0"]],"input":[]},)"
                                                    R"({"frame":99999998,"before":[],"input":[["key","gas","1"]]}])");
    std::string error;
    const auto tape = InputTape::parse(body + "\nchecksum " + Fingerprint::of(body) + "\n", "long.replay", error);
    ASSERT_TRUE(tape) << error;
    EXPECT_EQ(tape->frames.size(), 99'999'999U);
    EXPECT_EQ(tape->frames.times().size(), 1U) << "the frame times stay run-length encoded";
    EXPECT_EQ(tape->frames.inputs().size(), 2U);
    // Frame 50,000,000 lies deep inside the single run, so its time has to be worked out from the
    // run rather than from a stored entry.
    EXPECT_FLOAT_EQ(tape->frames.dt(50'000'000), 1.0F / 60.0F);
    ASSERT_NE(tape->frames.inputsOf(99'999'998), nullptr);
    EXPECT_EQ(tape->frames.inputsOf(99'999'998)->input[0][1], "gas");
    // Frame 6 directly follows a frame with input, so the look-up must match the frame exactly and
    // not fall back to the nearest earlier entry.
    EXPECT_EQ(tape->frames.inputsOf(6), nullptr);

    // More frames than any run, inputs out of order or past the end: damaged.
    for (const auto& [times, inputs] : {std::pair{R"([[99999999,"0.1"],[2,"0.1"]])", "[]"},
                                        std::pair{R"([[10,"0.1"]])", R"([{"frame":10,"before":[],"input":[]}])"},
                                        std::pair{R"([[10,"0.1"]])", R"([{"frame":3,"before":[["a"]],"input":[]},)"
                                                                     R"({"frame":3,"before":[["b"]],"input":[]}])"}}) {
        // The three cases are 100,000,001 frames in all, an input on frame 10 when the frames are
        // 0 to 9, and frame 3 listed twice. Each gets a matching checksum, so a refusal comes from
        // the content and not from the checksum.
        const std::string bad = replayText(times, inputs);
        EXPECT_FALSE(InputTape::parse(bad + "\nchecksum " + Fingerprint::of(bad) + "\n", "bad.replay", error))
            << times << " " << inputs;
    }
}

TEST(OutsideFilesTest, AReplayWrittenAndReadBackKeepsEveryFrameAndInput) {
    InputTape tape;
    tape.program = "1";
    tape.content = "c";
    for (int f = 0; f < 300; ++f) {
        // Frames 0 to 199 share one time and 200 to 299 another, which is why two runs are
        // expected after reading back.
        tape.frames.push(f < 200 ? 1.0F / 60.0F : 1.0F / 30.0F,
                         f == 7 ? std::vector<InputWords>{{"click", "@1"}} : std::vector<InputWords>{});
        // Has to come after the push of frame 250, because the input is expected on the frame
        // pushed last.
        if (f == 250) tape.frames.noteInput({"key", "gas", "1"});
    }
    TempFolder dir;
    std::string error;
    ASSERT_TRUE(tape.write(dir.path() / "run.replay", error)) << error;
    const auto back = InputTape::read(dir.path() / "run.replay", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->frames.size(), 300U);
    EXPECT_EQ(back->frames.times().size(), 2U);
    // Compared exactly, not approximately: the written times must carry enough digits to give back
    // the same float. Frames 199 and 200 stand on either side of the change.
    EXPECT_EQ(back->frames.dt(199), 1.0F / 60.0F);
    EXPECT_EQ(back->frames.dt(200), 1.0F / 30.0F);
    ASSERT_NE(back->frames.inputsOf(7), nullptr);
    EXPECT_EQ(back->frames.inputsOf(7)->before, (std::vector<InputWords>{{"click", "@1"}}));
    ASSERT_NE(back->frames.inputsOf(250), nullptr);
    EXPECT_EQ(back->frames.inputsOf(250)->input, (std::vector<InputWords>{{"key", "gas", "1"}}));
}

TEST(OutsideFilesTest, FilesWrittenForThePlayerAreOwnerOnlyWhateverTheUmask) {
    TempFolder dir;
    // With a umask of 0 nothing is masked out of a requested mode, so 0600 can only come from the
    // writing code. The umask belongs to the whole process, hence the old value is kept to be put
    // back.
    const mode_t old = ::umask(0);
    const fs::path save = dir.path() / "save";
    {
        // The inner block ends the life of the opened result before exportSave is given the same
        // folder.
        auto opened = SqliteStore::open(save);
        ASSERT_TRUE(opened.store) << opened.error;
        opened.store->setInt("coins", 5);
    }
    InputTape tape;
    std::string error;
    const fs::path replay = dir.path() / "run.replay";
    const fs::path dump = dir.path() / "state.json";
    const fs::path exported = dir.path() / "save.json";
    // A mode passed when opening a file counts only if the file is created, so a dump that already
    // exists as 0666 checks that overwriting tightens it too.
    writeFile(dump, "an older dump, made 0666");
    ::chmod(dump.c_str(), 0666);
    EXPECT_TRUE(tape.write(replay, error)) << error;
    EXPECT_TRUE(writeOwnerOnlyFile(dump, "{}", error)) << error;
    // Success is 0 here, while the two writers above return true.
    EXPECT_EQ(exportSave(save, exported), 0);
    ::umask(old);
    for (const fs::path& file : {replay, dump, exported}) {
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0) << file;
        // The mask drops the file type bits and keeps the permissions; 0600 is read and write for
        // the owner alone.
        EXPECT_EQ(st.st_mode & 0777, 0600U) << file;
    }
    // The older text was longer, so this also shows that no tail of it is left behind.
    EXPECT_EQ(readFile(dump), "{}");
}

}  // namespace
}  // namespace wh::test
