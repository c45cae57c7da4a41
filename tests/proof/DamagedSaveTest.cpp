// Damaged saves, unusable save folders and a full disk, through the real
// binary: what the player is told, the exit code, what is kept aside, and
// that nothing else in the save folder is lost. The store's own handling of
// each kind of damage is covered in tests/engine/store; these check the program.
//
// Behaviour proven here:
//
// | the save                            | the game                                       | exit |
// |-------------------------------------|------------------------------------------------|------|
// | truncated, garbage, another         | prints "Your saved progress could not be read; | 0    |
// | program's database, a newer format  | it was kept as <file>.damaged-<time> and a     |      |
// |                                     | fresh save was started.", keeps the file byte  |      |
// |                                     | for byte, plays on a fresh save that lasts     |      |
// | an empty file                       | a fresh save, no message                       | 0    |
// | folder or file read-only,           | prints "Progress will not be saved: ...",      | 0    |
// | read-only filesystem                | plays with what was saved, writes nothing      |      |
// | damaged in a read-only folder       | "cannot open the save folder ..." on stderr,   | 1    |
// |                                     | the file stays where it is                     |      |
// | folder missing                      | created with its parents                       | 0    |
// | folder cannot be created            | "cannot use the save folder ..." on stderr     | 1    |
// | disk full when the game starts      | "cannot open the save folder ..." on stderr,   | 1    |
// |                                     | the save untouched                             |      |
// | disk fills during play              | an error line in the log for the first failed  | 0    |
// |                                     | write and a line for the player on leaving;    |      |
// | (tmpfs, or a file size limit)       | write; values stay for the session; what was   |      |
// |                                     | saved before stays and opens cleanly           |      |

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "proof/GameProcess.h"

namespace wh::test {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
// What makeSave stored.
constexpr const char* kExpectSave = "expect-int coins 4200\nexpect-string name Ada\nexpect-int Level 7\n";
const std::string kNoticeStart = "Your saved progress could not be read; it was kept as ";

// A folder with a content folder of one small scene (the game plays it when
// its own scenes are not there), so these runs do not depend on the game's content.
class SaveFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(root / "content" / "scenes" / "Sample.json",
                  R"({"objects": [{"name": "Canvas", "children": [{"name": "Title", "components": [
                      {"type": "Label", "text": "proof"}]}]}]})");
    }

    GameRun play(const fs::path& saveDir, const std::string& script, GameRunOptions options = {}) {
        options.args = {"--headless", "--content", (root / "content").string(), "--save-dir", saveDir.string(),
                        "--script",   "-"};
        options.input = script;
        return runGame(options);
    }

    // A real save made by the game: coins, a name and a level.
    void makeSave(const fs::path& saveDir) {
        const GameRun run = play(saveDir, "set-int coins 4200\nset-string name \"Ada\"\nset-int Level 7\n");
        ASSERT_TRUE(run.exited && run.exitCode == 0) << run.describe() << "\n" << run.out << run.err;
        ASSERT_TRUE(fs::exists(saveDir / "store.db"));
    }

    static std::vector<fs::path> damagedCopies(const fs::path& dir) {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(dir)) {
            if (e.path().filename().string().rfind("store.db.damaged-", 0) == 0) found.push_back(e.path());
        }
        return found;
    }

    ProofFolder root;
};

void foreignDatabase(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// ---- damaged save files

struct DamageCase {
    const char* name;
    std::function<void(const fs::path& file)> damage;
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedSaveTest : public SaveFolderTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedSaveTest, IsKeptAsideTheRestStaysAndAFreshSaveLasts) {
    const fs::path save = root / "save";
    makeSave(save);
    // An earlier damaged copy and the other files of the folder must survive.
    writeFile(save / "store.db.damaged-20200101-000000", "an older damaged save");
    writeFile(save / "consent.json", "{\"accepted\":true}\n");
    writeFile(save / "analytics.jsonl", "{\"name\":\"earlier\"}\n");
    GetParam().damage(save / "store.db");
    const std::string damaged = readFile(save / "store.db");

    const GameRun run = play(save, "expect-absent coins\nset-int coins 15\nexpect-int coins 15\n");
    ASSERT_TRUE(run.exited) << run.describe();
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::smatch noticeParts = [&] {
        std::smatch m;
        std::regex_search(run.out, m, std::regex(kNoticeStart + R"((\S+) and a fresh save was started\.\n)"));
        return m;
    }();
    ASSERT_FALSE(noticeParts.empty()) << "the player is told:\n" << run.out;
    const fs::path aside = noticeParts[1].str();
    EXPECT_TRUE(std::regex_match(aside.filename().string(), std::regex(R"(store\.db\.damaged-\d{8}-\d{6})"))) << aside;
    EXPECT_EQ(readFile(aside), damaged) << "the damaged file is kept byte for byte";
    EXPECT_NE(run.err.find("store: cannot read the save file"), std::string::npos) << run.err;
    EXPECT_EQ(damagedCopies(save).size(), 2U);
    EXPECT_EQ(readFile(save / "store.db.damaged-20200101-000000"), "an older damaged save");
    EXPECT_EQ(readFile(save / "consent.json"), "{\"accepted\":true}\n");
    EXPECT_EQ(readFile(save / "analytics.jsonl").rfind("{\"name\":\"earlier\"}\n", 0), 0U);

    // The fresh save keeps what this run stored, and the next start says nothing.
    const GameRun next = play(save, "expect-int coins 15\n");
    EXPECT_TRUE(next.exited && next.exitCode == 0) << next.describe() << "\n" << next.out << next.err;
    EXPECT_EQ(next.out.find(kNoticeStart), std::string::npos) << next.out;
    EXPECT_EQ(damagedCopies(save).size(), 2U);
}

const DamageCase kDamageCases[] = {
    {"TruncatedByHalf", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
    {"TruncatedInTheHeader", [](const fs::path& f) { fs::resize_file(f, 40); }},
    {"Garbage",
     [](const fs::path& f) {
         std::mt19937 rng(12);
         std::string bytes(12000, '\0');
         for (char& c : bytes) c = static_cast<char>(rng());
         writeFile(f, bytes);
     }},
    {"AnotherProgramsDatabase",
     [](const fs::path& f) {
         fs::remove(f);
         foreignDatabase(f, "CREATE TABLE scores (name TEXT, points REAL); INSERT INTO scores VALUES ('x', 1.5)");
     }},
    {"ANewerSaveFormat", [](const fs::path& f) { foreignDatabase(f, "PRAGMA user_version = 2"); }},
    {"OurHeaderAnotherLayout",
     [](const fs::path& f) {
         foreignDatabase(f, "DROP TABLE entries; CREATE TABLE entries (name TEXT); INSERT INTO entries VALUES ('a')");
     }},
};
INSTANTIATE_TEST_SUITE_P(Proof, DamagedSaveTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(SaveFolderTest, AnEmptySaveFileIsAFreshSaveWithoutAMessage) {
    const fs::path save = root / "save";
    writeFile(save / "store.db", "");
    const GameRun run = play(save, "set-int coins 3\n");
    EXPECT_TRUE(run.exited && run.exitCode == 0) << run.describe() << "\n" << run.out << run.err;
    EXPECT_EQ(run.out.find(kNoticeStart), std::string::npos) << run.out;
    EXPECT_TRUE(damagedCopies(save).empty());
    EXPECT_EQ(play(save, "expect-int coins 3\n").exitCode, 0);
}

// ---- read-only saves

// Root writes through any mode bits, so the game runs as nobody there.
struct ReadOnlyCase {
    const char* name;
    std::function<void(const fs::path& save)> lock;
    const char* reason;  // in the notice
};
void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }

class ReadOnlySaveTest : public SaveFolderTest, public ::testing::WithParamInterface<ReadOnlyCase> {
protected:
    GameRunOptions asPlayer(const fs::path& save) {
        GameRunOptions o;
        if (::geteuid() == 0) {
            for (auto it = fs::recursive_directory_iterator(save); it != fs::recursive_directory_iterator(); ++it) {
                ::chown(it->path().c_str(), kNobody, kNogroup);
            }
            ::chown(save.c_str(), kNobody, kNogroup);
            o.user = kNobody;
            o.group = kNogroup;
        }
        return o;
    }
};

TEST_P(ReadOnlySaveTest, PlaysWithWhatIsSavedAndSaysProgressWillNotBeKept) {
    const fs::path save = root / "save";
    makeSave(save);
    const std::string before = readFile(save / "store.db");
    GameRunOptions o = asPlayer(save);
    GetParam().lock(save);

    const GameRun run = play(save, std::string(kExpectSave) + "set-int coins 1\nexpect-int coins 1\n", o);
    ::chmod(save.c_str(), 0700);
    ::chmod((save / "store.db").c_str(), 0600);
    ASSERT_TRUE(run.exited) << run.describe() << "\n" << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Progress will not be saved: cannot save to " + (save / "store.db").string() + ": " +
                           GetParam().reason),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("4 passed, 0 failed"), std::string::npos) << run.out;
    EXPECT_EQ(readFile(save / "store.db"), before);
    EXPECT_TRUE(damagedCopies(save).empty());
    // Writable again, the save is as it was before that session.
    const GameRun after = play(save, kExpectSave);
    EXPECT_EQ(after.exitCode, 0) << after.out << after.err;
}

const ReadOnlyCase kReadOnlyCases[] = {
    {"Folder", [](const fs::path& s) { ::chmod(s.c_str(), 0500); }, "the save folder is read-only"},
    {"File", [](const fs::path& s) { ::chmod((s / "store.db").c_str(), 0400); }, "the save file is read-only"},
};
INSTANTIATE_TEST_SUITE_P(Proof, ReadOnlySaveTest, ::testing::ValuesIn(kReadOnlyCases),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(SaveFolderTest, AReadOnlyFilesystemPlaysWithWhatIsSaved) {
    TinyFilesystem disk(root / "disk", 1 << 20);
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    const fs::path save = disk.path() / "save";
    makeSave(save);
    ASSERT_TRUE(disk.remount(true));
    const GameRun run = play(save, std::string(kExpectSave) + "set-int coins 1\nexpect-int coins 1\n");
    disk.remount(false);
    EXPECT_EQ(run.exitCode, 0) << run.describe() << "\n" << run.out << run.err;
    EXPECT_NE(run.out.find("Progress will not be saved: cannot save to " + (save / "store.db").string() +
                           ": the save folder is read-only (Read-only file system)"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(play(save, kExpectSave).exitCode, 0);
}

TEST_F(SaveFolderTest, ADamagedSaveInAReadOnlyFolderStopsTheGameAndStaysPut) {
    const fs::path save = root / "save";
    makeSave(save);
    fs::resize_file(save / "store.db", 40);
    const std::string damaged = readFile(save / "store.db");
    GameRunOptions o;
    if (::geteuid() == 0) {
        ::chown(save.c_str(), kNobody, kNogroup);
        o.user = kNobody;
        o.group = kNogroup;
    }
    ::chmod(save.c_str(), 0555);
    const GameRun run = play(save, "say unreachable\n", o);
    ::chmod(save.c_str(), 0700);
    ASSERT_TRUE(run.exited) << run.describe();
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("wheelhouse: cannot open the save folder " + save.string()), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("unreachable"), std::string::npos);
    EXPECT_EQ(readFile(save / "store.db"), damaged);
    EXPECT_TRUE(damagedCopies(save).empty());
}

// ---- missing save folders

TEST_F(SaveFolderTest, AMissingSaveFolderIsCreatedWithItsParents) {
    const fs::path save = root / "new" / "deeper" / "save";
    const GameRun run = play(save, "set-int coins 8\n");
    EXPECT_EQ(run.exitCode, 0) << run.describe() << "\n" << run.out << run.err;
    EXPECT_EQ(play(save, "expect-int coins 8\n").exitCode, 0);
    struct stat st {};
    ASSERT_EQ(::stat((save / "store.db").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600U);
}

TEST_F(SaveFolderTest, EveryFolderTheGameMakesIsOwnerOnlyWhateverTheUmask) {
    const fs::path save = root / "a" / "b" / "c";
    const mode_t old = ::umask(0);
    const GameRun run = play(save, "set-int coins 8\n");
    ::umask(old);
    EXPECT_EQ(run.exitCode, 0) << run.describe() << "\n" << run.out << run.err;
    for (const fs::path& folder : {root / "a", root / "a" / "b", save}) {
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0) << folder;
        EXPECT_EQ(st.st_mode & 0777, 0700U) << folder;
    }
}

// A file of the save folder replaced by a link to a file outside it.
TEST_F(SaveFolderTest, ALinkedFileIsRefusedAndItsTargetNeverTouched) {
    for (const char* name : {"store.db", "store.db-wal", "wheelhouse.log", "consent.json"}) {
        SCOPED_TRACE(name);
        const fs::path save = root / (std::string("linked-") + name);
        makeSave(save);
        const fs::path target = root / (std::string("target-") + name);
        writeFile(target, "not the game's");
        ::chmod(target.c_str(), 0644);
        fs::remove(save / name);
        fs::create_symlink(target, save / name);
        const GameRun run = play(save, "set-int coins 9\nconsent accept\n");
        ASSERT_TRUE(run.exited) << run.describe();
        EXPECT_NE(run.err.find(name + std::string(" is a symbolic link; the game does not follow links")),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(readFile(target), "not the game's");
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0644U) << "the target's mode is unchanged";
    }
}

TEST_F(SaveFolderTest, ASaveFolderThatCannotBeMadeIsAClearErrorAndExit1) {
    writeFile(root / "a-file", "not a folder");
    for (const fs::path& save : {root / "a-file", root / "a-file" / "save"}) {
        const GameRun run = play(save, "say unreachable\n");
        ASSERT_TRUE(run.exited) << run.describe();
        EXPECT_EQ(run.exitCode, 1) << save;
        EXPECT_NE(run.err.find("wheelhouse: cannot use the save folder " + save.string()), std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find("choose another with --save-dir"), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("unreachable"), std::string::npos);
    }
    EXPECT_EQ(readFile(root / "a-file"), "not a folder");
}

// ---- a full disk

// Sixty values of 3,000 bytes: more than the disk has room for.
std::string bigWrites() {
    std::string script;
    for (int i = 0; i < 60; ++i) script += "set-string big" + std::to_string(i) + " " + std::string(3000, 'x') + "\n";
    for (int i = 0; i < 60; ++i)
        script += "expect-string big" + std::to_string(i) + " " + std::string(3000, 'x') + "\n";
    return script;
}

// What a run that hit the full disk must have left: a save that opens
// quietly with everything stored before the disk filled.
void expectSaveIntact(const GameRun& run, const std::function<GameRun(const std::string&)>& playAgain) {
    ASSERT_TRUE(run.exited) << run.describe() << "\n" << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.out.substr(0, 2000) << run.err;
    // The values stay for the session even where the disk refused them.
    EXPECT_NE(run.out.find("60 passed, 0 failed"), std::string::npos) << run.out.substr(run.out.size() - 200);
    EXPECT_NE(run.err.find("store: cannot save \"big"), std::string::npos) << run.err;
    // The player is told on leaving, not only the log.
    EXPECT_NE(run.err.find("wheelhouse: some progress of this run could not be saved"), std::string::npos) << run.err;
    const GameRun after = playAgain(kExpectSave);
    EXPECT_EQ(after.exitCode, 0) << after.out << after.err;
    EXPECT_EQ(after.out.find(kNoticeStart), std::string::npos) << after.out;
}

TEST_F(SaveFolderTest, ADiskThatFillsDuringPlayKeepsWhatWasSaved) {
    TinyFilesystem disk(root / "disk", 512 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    const fs::path save = disk.path() / "save";
    makeSave(save);
    ASSERT_TRUE(disk.fillLeaving(96 * 1024));  // room for the -shm index and a few values
    const GameRun run = play(save, bigWrites());
    EXPECT_NE(run.err.find("database or disk is full"), std::string::npos) << run.err;
    disk.removeFiller();
    expectSaveIntact(run, [&](const std::string& s) { return play(save, s); });
    // The values that did reach the disk before it filled are there too.
    const GameRun after = play(save, "expect-string big0 " + std::string(3000, 'x') + "\n");
    EXPECT_EQ(after.exitCode, 0) << after.out.substr(0, 500);
}

TEST_F(SaveFolderTest, AFileSizeLimitDuringPlayKeepsWhatWasSaved) {
    const fs::path save = root / "save";
    makeSave(save);
    GameRunOptions o;
    o.fileSizeLimit = 64 * 1024;
    const GameRun run = play(save, bigWrites(), o);
    expectSaveIntact(run, [&](const std::string& s) { return play(save, s); });
}

TEST_F(SaveFolderTest, ADiskFullAtTheStartStopsTheGameAndLeavesTheSaveAlone) {
    TinyFilesystem disk(root / "disk", 256 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    const fs::path save = disk.path() / "save";
    makeSave(save);
    const std::string before = readFile(save / "store.db");
    ASSERT_TRUE(disk.fillLeaving(0));
    const GameRun run = play(save, "say unreachable\n");
    ASSERT_TRUE(run.exited) << run.describe();
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.err.find("wheelhouse: cannot open the save folder " + save.string()), std::string::npos) << run.err;
    EXPECT_EQ(readFile(save / "store.db"), before);
    EXPECT_TRUE(damagedCopies(save).empty());
    disk.removeFiller();
    const GameRun after = play(save, kExpectSave);
    EXPECT_EQ(after.exitCode, 0) << after.out << after.err;
    EXPECT_EQ(after.out.find(kNoticeStart), std::string::npos) << after.out;
}

}  // namespace
}  // namespace wh::test
