// Replays, started the way a user starts them: a run recorded with --record
// and played with --replay ends in a byte-identical state dump; a replay made
// with other content, or a damaged or foreign file, is refused before
// anything plays.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fingerprint.h"
#include "support/Files.h"

namespace wh::test {
namespace {

namespace fs = std::filesystem;

// Drives the built program from outside, as a child process per run, and judges it by exit status,
// printed text and the files it leaves. Each test first makes a tape through record(), which
// itself goes through run(), then either plays that tape back or rewrites parts of it and expects
// a particular message. A rewritten tape usually gets a newly computed checksum, so that the check
// under test is reached rather than the checksum check. The tests share nothing but the fixture's
// scratch folder, which is emptied before each test and removed after it.
const fs::path kContent = WH_SOURCE_CONTENT_DIR;

// What one run of the program left behind. The status is the raw value of std::system, not a
// decoded exit code: on Linux an exit code of 3 arrives as 768. Compare it with zero and nothing
// else.
struct Outcome {
    int status = 0;
    std::string out;  // standard output and error
};

class ReplayTest : public ::testing::Test {
protected:
    // The process id in the folder name keeps test processes that run at the same time apart.
    // Removing the folder first clears what an interrupted run with the same id may have left, so
    // each test starts from an empty one.
    void SetUp() override {
        if (!fs::exists(WH_BINARY)) GTEST_SKIP() << "build the wheelhouse target first";
        dir = fs::temp_directory_path() / ("wheelhouse-replay-test-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // GoogleTest calls this even when SetUp skipped the test. The path is still empty then, and
    // remove_all finds nothing to delete.
    void TearDown() override { fs::remove_all(dir); }

    // The binary headless, with a home of its own so no player's save is near.
    Outcome run(const std::string& arguments) {
        const fs::path out = dir / "run.out";
        // The change of folder lets callers name files relative to dir, as "--replay other.replay"
        // does. The arguments go through the shell as they are, so callers quote their own paths.
        // The redirection of standard error must come after that of standard output, or errors
        // would miss the file.
        const std::string cmd = "cd '" + dir.string() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME='" + dir.string() +
                                "' XDG_DATA_HOME='" + (dir / "data").string() + "' '" + WH_BINARY + "' --headless " +
                                arguments + " > '" + out.string() + "' 2>&1";
        Outcome r;
        // Blocks until the program has ended, so the output file is complete when it is read. The
        // next run overwrites that file, which is why its text is copied into the result here.
        r.status = std::system(cmd.c_str());
        r.out = readFile(out);
        return r;
    }

    // Records a run into tape (with its end dump beside it) and expects it to have played well.
    void record(const std::string& arguments, const fs::path& tape) {
        // The assertions below leave this helper only, not the test that called it; the caller
        // goes on with its next line after a failure here.
        const Outcome r = run(arguments + " --record '" + tape.string() + "' --dump '" + tape.string() + ".end'");
        ASSERT_EQ(r.status, 0) << r.out;
        // The leading space matters: without it "10 failed" would match as well.
        ASSERT_NE(r.out.find(" 0 failed"), std::string::npos) << r.out;
    }

    // Scratch folder of the current test, set in SetUp; also the child's working folder and its
    // HOME.
    fs::path dir;
};

TEST_F(ReplayTest, TheTourAndAMissionOfEachKindEndInTheRecordedState) {
    // Pairs of a label and a scenario file; the empty file name stands for the tour, which is
    // recorded without a script. The label also names the tape and the save folder, so labels must
    // differ.
    const std::pair<const char*, std::string> kRuns[] = {
        {"tour", ""},
        {"career", "gameplay-career-complete.txt"},
        {"timed", "gameplay-timed-fail.txt"},
        {"parking-on-foot", "gameplay-parking-on-foot.txt"},
        {"water", "gameplay-fire-hose.txt"},
        {"free-roam", "gameplay-free-roam.txt"},
        {"flying", "gameplay-flying-landing.txt"},
        {"sent to the background", "gameplay-background.txt"},
    };
    for (const auto& [name, scenario] : kRuns) {
        SCOPED_TRACE(name);
        const fs::path tape = dir / (std::string(name) + ".replay");
        // The tour makes a fresh save of its own; a scenario plays on one given here.
        const fs::path save = dir / (std::string(name) + "-save");
        record(scenario.empty() ? ""
                                : "--save-dir '" + save.string() + "' --script '" +
                                      (kContent / "scenarios" / scenario).string() + "'",
               tape);
        // Read after recording and before replaying, since the recording itself may change the
        // save; only what the replay does to it counts.
        const std::string savedBefore = readFile(save / "store.db");
        const Outcome replay = run("--replay '" + tape.string() + "' --dump '" + tape.string() + ".replayed'");
        EXPECT_EQ(replay.status, 0) << replay.out;
        EXPECT_NE(replay.out.find("the replay ended in the state the recorded run ended in"), std::string::npos)
            << replay.out;
        const std::string recorded = readFile(tape.string() + ".end");
        // Without this, two empty dumps would compare equal and the check below would prove
        // nothing.
        ASSERT_FALSE(recorded.empty());
        // Compared inside EXPECT_TRUE so that a mismatch prints the short message and not both
        // whole dumps.
        EXPECT_TRUE(recorded == readFile(tape.string() + ".replayed")) << "the state dumps differ";
        EXPECT_TRUE(readFile(save / "store.db") == savedBefore) << "the replay wrote into the recorded run's save";
    }
}

// A replay carries the keys of its starting save that the run used, and no
// others, and still ends in the recorded state.
TEST_F(ReplayTest, AReplayCarriesOnlyTheKeysOfTheSaveItsRunUsed) {
    const fs::path save = dir / "save";
    writeFile(dir / "seed.txt", "set-int coins 4200\nset-string diary \"the player's own\"\nset-int unusedKey 7\n");
    // A run of its own that puts three keys into the save. The recording below uses the same
    // folder and so starts with them in place.
    ASSERT_EQ(run("--save-dir '" + save.string() + "' --script '" + (dir / "seed.txt").string() + "'").status, 0);
    const fs::path tape = dir / "career.replay";
    record("--save-dir '" + save.string() + "' --script '" +
               (kContent / "scenarios" / "gameplay-career-complete.txt").string() + "'",
           tape);
    const std::string text = readFile(tape);
    // A tape is one JSON text followed by a checksum line. Searching from the end finds that last
    // line, and everything before its newline is the JSON.
    const nlohmann::json header = nlohmann::json::parse(text.substr(0, text.rfind("\nchecksum")));
    std::vector<std::string> carried;
    // Each carried entry is an array with the key at index 0.
    for (const auto& entry : header["save"]) carried.push_back(entry[0].get<std::string>());
    EXPECT_NE(std::find(carried.begin(), carried.end(), "coins"), carried.end()) << header["save"].dump();
    EXPECT_EQ(std::find(carried.begin(), carried.end(), "diary"), carried.end()) << header["save"].dump();
    EXPECT_EQ(std::find(carried.begin(), carried.end(), "unusedKey"), carried.end()) << header["save"].dump();
    // No save folder is given here, so the seeded coins can reach the replay only through the
    // tape.
    const Outcome replay = run("--replay '" + tape.string() + "'");
    EXPECT_EQ(replay.status, 0) << replay.out;
    EXPECT_NE(replay.out.find("the replay ended in the state the recorded run ended in"), std::string::npos)
        << replay.out;
}

TEST_F(ReplayTest, AReplayFromOtherContentIsRefusedNamingBothVersions) {
    const fs::path tape = dir / "career.replay";
    record("--save-dir '" + (dir / "save").string() + "' --script '" +
               (kContent / "scenarios" / "gameplay-career-complete.txt").string() + "'",
           tape);
    const fs::path changed = dir / "content";
    fs::copy(kContent, changed, fs::copy_options::recursive);
    const nlohmann::json header = nlohmann::json::parse(readFile(tape).substr(0, readFile(tape).rfind("\nchecksum")));
    const fs::path scene = changed / "scenes" / "GamePlay.json";
    // A trailing newline leaves the JSON's meaning as it was but changes the file's bytes, so even
    // this much must count as other content. The edit goes into the copy, not the source content.
    writeFile(scene, readFile(scene) + "\n");
    const Outcome r = run("--content '" + changed.string() + "' --replay '" + tape.string() + "'");
    EXPECT_NE(r.status, 0);
    const std::string recordedWith = header["content"].get<std::string>();
    EXPECT_NE(r.out.find("recorded with content version " + recordedWith), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("is content version "), std::string::npos) << r.out;
    // The words "fresh save" in the output serve as the sign that play began; a refusal must come
    // before them.
    EXPECT_EQ(r.out.find("fresh save"), std::string::npos) << "it started playing:\n" << r.out;
}

// What a content folder's version was before the simulation had a revision
// in it: the fingerprint of its files alone.
std::string versionBeforeRevisions(const fs::path& content) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(content)) {
        const std::string name = fs::relative(e.path(), content).generic_string();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: "scenarios/gameplay-fire-hose.txt" is left out, "scenes/GamePlay.json" stays.
        if (e.is_regular_file() && name.rfind("scenarios/", 0) != 0) names.push_back(name);
    }
    // Directory iteration has no set order; unsorted names could give the same folder different
    // fingerprints.
    std::sort(names.begin(), names.end());
    Fingerprint f;
    for (const std::string& name : names) {
        const std::string bytes = readFile(content / name);
        f.add(name);
        // The explicit length is needed, as a plain "\0" literal would convert to an empty view.
        // The zero byte marks where the name ends: joined without it, name "a1" with size 2 and
        // name "a" with size 12 would both read "a12".
        f.add(std::string_view("\0", 1));
        f.add(std::to_string(bytes.size()));
        f.add(bytes);
    }
    return f.hex();
}

// The same content played with the physics of before the simulation's
// revision goes another way: such a replay is refused, naming its version.
TEST_F(ReplayTest, AReplayRecordedBeforeTheSimulationChangedIsRefused) {
    const fs::path tape = dir / "career.replay";
    record("--save-dir '" + (dir / "save").string() + "' --script '" +
               (kContent / "scenarios" / "gameplay-career-complete.txt").string() + "'",
           tape);
    const std::string text = readFile(tape);
    nlohmann::json header = nlohmann::json::parse(text.substr(0, text.rfind("\nchecksum")));
    const std::string before = versionBeforeRevisions(kContent);
    // If the two versions were equal, the rewritten tape would still match this content and the
    // refusal below would test nothing.
    ASSERT_NE(header["content"].get<std::string>(), before);
    header["content"] = before;
    const std::string body = header.dump();
    // The checksum is computed over the altered text, so the tape is intact in form and the
    // version is what gets it refused.
    writeFile(tape, body + "\nchecksum " + Fingerprint::of(body) + "\n");
    const Outcome r = run("--replay '" + tape.string() + "'");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find("recorded with content version " + before), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("fresh save"), std::string::npos) << "it started playing:\n" << r.out;
}

// A replay is exact only on the processor family and physics library it was
// recorded with; one from before they were recorded is taken as this game's
// only earlier build, x86-64, with its physics version unknown.
TEST_F(ReplayTest, AReplayFromAnotherMachineOrPhysicsLibraryIsRefusedNamingBoth) {
    const fs::path tape = dir / "career.replay";
    record("--save-dir '" + (dir / "save").string() + "' --script '" +
               (kContent / "scenarios" / "gameplay-career-complete.txt").string() + "'",
           tape);
    const std::string good = readFile(tape);
    const nlohmann::json header = nlohmann::json::parse(good.substr(0, good.rfind("\nchecksum")));
    const std::string machine = header["machine"].get<std::string>();
    const std::string physics = header["physics"].get<std::string>();
    ASSERT_FALSE(machine.empty());
    ASSERT_FALSE(physics.empty());
    // Works on a copy of the header, so each case differs from the good tape in one field and
    // carries a valid checksum.
    auto signedWith = [&](const char* field, const std::string& value) {
        nlohmann::json j = header;
        j[field] = value;
        const std::string text = j.dump();
        return text + "\nchecksum " + Fingerprint::of(text) + "\n";
    };
    // The shared end of both messages. With machine x86_64 and physics P, the first case expects
    // "recorded on riscv64 with physics library P, but this is x86_64 with physics library P".
    const std::string here = ", but this is " + machine + " with physics library " + physics;
    const struct {
        const char* name;
        std::string file;
        std::string told;
    } kCases[] = {
        {"another machine", signedWith("machine", "riscv64"),
         "recorded on riscv64 with physics library " + physics + here},
        {"another physics library", signedWith("physics", "2.89"),
         "recorded on " + machine + " with physics library 2.89" + here},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        writeFile(dir / "other.replay", c.file);
        const Outcome r = run("--replay other.replay");
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.out.find(c.told), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("fresh save"), std::string::npos) << "it started playing:\n" << r.out;
    }
    nlohmann::json older = header;
    older.erase("machine");
    older.erase("physics");
    writeFile(dir / "older.replay", older.dump() + "\nchecksum " + Fingerprint::of(older.dump()) + "\n");
    const Outcome r = run("--replay older.replay");
    // With both fields gone the tape counts as x86_64, so the expected result depends on where the
    // test runs: there it must play to the end, elsewhere the message shows "?" for the physics
    // version.
    if (machine == "x86_64") {
        EXPECT_EQ(r.status, 0) << r.out;
    } else {
        EXPECT_NE(r.out.find("recorded on x86_64 with physics library ?"), std::string::npos) << r.out;
    }
}

TEST_F(ReplayTest, DamagedForeignOrAlteredReplaysAreRefusedNotHalfPlayed) {
    const fs::path tape = dir / "career.replay";
    record("--save-dir '" + (dir / "save").string() + "' --script '" +
               (kContent / "scenarios" / "gameplay-career-complete.txt").string() + "'",
           tape);
    const std::string good = readFile(tape);
    const std::string body = good.substr(0, good.rfind("\nchecksum"));
    auto signedWith = [](const std::string& text) { return text + "\nchecksum " + Fingerprint::of(text) + "\n"; };
    nlohmann::json inputsGone = nlohmann::json::parse(body);
    // Still valid JSON of the right kind and format; used after the table, because this tape is
    // expected to play.
    inputsGone["inputs"] = nlohmann::json::array();
    nlohmann::json otherFormat = nlohmann::json::parse(body);
    otherFormat["format"] = 99;
    std::string oneByte = good;
    // Flips the lowest bit of the middle byte, turning for example '0' into '1'. The length stays
    // the same, so only the checksum can tell.
    oneByte[oneByte.size() / 2] = static_cast<char>(oneByte[oneByte.size() / 2] ^ 0x01);
    struct Case {
        const char* name;
        std::string file;
        const char* told;
    };
    // The first three cases fail at the checksum line, being altered or without one. The last two
    // are signed correctly and so get as far as the checks of kind and format.
    const Case kCases[] = {
        {"one byte changed", oneByte, "checksum does not match"},
        {"cut short", good.substr(0, good.size() / 2), "no checksum line"},
        {"empty", "", "no checksum line"},
        {"another program's file", signedWith(R"({"kind": "something else"})"), "not a recording of this game"},
        {"a later format", signedWith(otherFormat.dump()), "this game plays format 1"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        writeFile(dir / "bad.replay", c.file);
        const Outcome r = run("--replay bad.replay");
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.out.find(c.told), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("nothing was played"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("fresh save"), std::string::npos) << "it started playing:\n" << r.out;
    }
    // A well-formed replay whose inputs were taken out plays, and says it ended elsewhere.
    writeFile(dir / "bad.replay", signedWith(inputsGone.dump()));
    // Unlike the cases above, this failure comes after playing: the status is again not zero, but
    // the message is about the end state.
    const Outcome r = run("--replay bad.replay");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.out.find("ended in another state than the recorded run"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace wh::test
