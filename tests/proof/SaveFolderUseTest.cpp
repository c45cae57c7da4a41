// The save folder through the real binary: one game at a time on it, backups
// that never replace one another, and a folder that lies below symbolic links.
//
// | what                                        | the game                                          |
// |---------------------------------------------|---------------------------------------------------|
// | a second copy on a folder in use            | "... is in use by another copy of the game ...", |
// | (a game, save export, save import)          | exit 1, the save unchanged                        |
// | the first copy killed                       | the next start opens the folder at once           |
// | two imports in the same second              | two backups, the first still the original save    |
// | a linked parent, a linked home folder       | the save opens and lasts, in the link's target    |

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "proof/GameProcess.h"

extern char** environ;

namespace wh::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kInUse = "is in use by another copy of the game";

// A copy of the game that holds the save folder: it has opened its save and
// waits for its scenario on standard input until finish() sends it.
class HoldingGame {
public:
    HoldingGame(const fs::path& content, const fs::path& save, const fs::path& output) {
        int in[2];
        if (::pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<std::string> words{gameBinary().string(), "--headless",  "--content", content.string(),
                                       "--save-dir",          save.string(), "--script",  "-"};
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        input_ = in[1];
        waitForLock();
    }
    ~HoldingGame() {
        if (input_ >= 0) ::close(input_);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    HoldingGame(const HoldingGame&) = delete;
    HoldingGame& operator=(const HoldingGame&) = delete;

    bool running() const { return pid_ > 0; }
    // Sends the scenario, and the exit code once the game ended.
    int finish(const std::string& script) {
        if (::write(input_, script.data(), script.size()) != static_cast<ssize_t>(script.size())) return -1;
        ::close(input_);
        input_ = -1;
        return reap();
    }
    void kill() {
        ::kill(pid_, SIGKILL);
        reap();
    }

private:
    int reap() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Until the game holds a lock (it takes the folder's when its save opens),
    // as the kernel lists it: trying the lock ourselves could make the game miss it.
    void waitForLock() const {
        const std::string mine = " FLOCK  ADVISORY  WRITE " + std::to_string(pid_) + " ";
        for (int i = 0; i < 1000 && pid_ > 0; ++i) {
            if (readFile("/proc/locks").find(mine) != std::string::npos) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "the first copy never took the save folder's lock";
    }

    pid_t pid_ = -1;
    int input_ = -1;
};

class SaveFolderUseTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(root / "content" / "scenes" / "Sample.json",
                  R"({"objects": [{"name": "Canvas", "children": [{"name": "Title", "components": [
                      {"type": "Label", "text": "proof"}]}]}]})");
    }
    fs::path content() const { return root / "content"; }

    GameRun play(const fs::path& saveDir, const std::string& script, GameRunOptions options = {}) {
        options.args = {"--headless", "--content", content().string(), "--save-dir", saveDir.string(), "--script", "-"};
        options.input = script;
        return runGame(options);
    }
    GameRun saveCommand(const fs::path& saveDir, const std::string& verb, const fs::path& file) {
        GameRunOptions options;
        options.args = {"--content", content().string(), "save", verb, file.string(), "--save-dir", saveDir.string()};
        return runGame(options);
    }
    void expectSaveHolds(const fs::path& saveDir, const std::string& expectations) {
        const GameRun run = play(saveDir, expectations);
        EXPECT_TRUE(run.exited && run.exitCode == 0) << run.describe() << "\n" << run.out << run.err;
    }

    ProofFolder root{"wh-save-use"};
};

TEST_F(SaveFolderUseTest, ASecondCopyIsRefusedAndTheSaveStaysAsItWas) {
    const fs::path save = root / "save";
    ASSERT_EQ(play(save, "set-int coins 4200\n").exitCode, 0);
    ASSERT_EQ(saveCommand(save, "export", root / "carried.json").exitCode, 0);
    HoldingGame first(content(), save, root / "first.txt");
    ASSERT_TRUE(first.running());

    const GameRun second = play(save, "set-int coins 1\n");
    EXPECT_TRUE(second.exited && second.exitCode == 1) << second.describe() << "\n" << second.out << second.err;
    EXPECT_NE(second.err.find(kInUse), std::string::npos) << second.err;
    EXPECT_NE(second.err.find(save.string()), std::string::npos) << "the message names the folder: " << second.err;
    for (const char* verb : {"export", "import"}) {
        const GameRun transfer = saveCommand(save, verb, root / "carried.json");
        EXPECT_EQ(transfer.exitCode, 1) << verb << ": " << transfer.out << transfer.err;
        EXPECT_NE(transfer.err.find(kInUse), std::string::npos) << verb << ": " << transfer.err;
    }
    EXPECT_EQ(first.finish("expect-int coins 4200\nset-int gems 3\n"), 0) << readFile(root / "first.txt");
    expectSaveHolds(save, "expect-int coins 4200\nexpect-int gems 3\n");
}

TEST_F(SaveFolderUseTest, AKilledCopyLeavesTheFolderFreeForTheNext) {
    const fs::path save = root / "save";
    ASSERT_EQ(play(save, "set-int coins 4200\n").exitCode, 0);
    HoldingGame first(content(), save, root / "first.txt");
    ASSERT_TRUE(first.running());
    first.kill();
    expectSaveHolds(save, "expect-int coins 4200\n");
}

TEST_F(SaveFolderUseTest, TwoImportsInTheSameSecondKeepTwoBackups) {
    const fs::path save = root / "save";
    ASSERT_EQ(play(save, "set-int coins 4200\n").exitCode, 0);
    const fs::path carried = root / "carried.json";
    const fs::path other = root / "other-save";
    ASSERT_EQ(play(other, "set-int coins 17\n").exitCode, 0);
    ASSERT_EQ(saveCommand(other, "export", carried).exitCode, 0);

    // Both within one second, as often as it takes (a second boundary may fall between them).
    std::vector<fs::path> backups;
    for (int attempt = 0; attempt < 5; ++attempt) {
        fs::remove_all(save);
        ASSERT_EQ(play(save, "set-int coins 4200\n").exitCode, 0);
        const auto start = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        const GameRun one = saveCommand(save, "import", carried);
        const GameRun two = saveCommand(save, "import", carried);
        ASSERT_EQ(one.exitCode, 0) << one.err;
        ASSERT_EQ(two.exitCode, 0) << two.err;
        backups.clear();
        for (const auto& e : fs::directory_iterator(save)) {
            if (e.path().filename().string().rfind("save-backup-", 0) == 0) backups.push_back(e.path());
        }
        if (std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) == start) break;
    }
    ASSERT_EQ(backups.size(), 2U);
    const fs::path restoreDir = root / "restored";
    int originals = 0;
    for (const fs::path& backup : backups) {
        fs::remove_all(restoreDir);
        ASSERT_EQ(play(restoreDir, "set-int coins 1\n").exitCode, 0);
        ASSERT_EQ(saveCommand(restoreDir, "import", backup).exitCode, 0);
        if (play(restoreDir, "expect-int coins 4200\n").exitCode == 0) ++originals;
    }
    EXPECT_EQ(originals, 1) << "one backup holds the original save, the other the first import's";
}

TEST_F(SaveFolderUseTest, TheSaveFolderMayLieBelowSymbolicLinks) {
    // A --save-dir whose parent is a link.
    fs::create_directories(root / "real");
    fs::create_directory_symlink(root / "real", root / "linked");
    const fs::path save = root / "linked" / "save";
    const GameRun made = play(save, "set-int coins 4200\n");
    EXPECT_TRUE(made.exited && made.exitCode == 0) << made.describe() << "\n" << made.out << made.err;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(root / "real" / "save" / "store.db")));
    expectSaveHolds(save, "expect-int coins 4200\n");

    // A linked home folder, with the default save folder below it.
    fs::create_directories(root / "home-real");
    fs::create_directory_symlink(root / "home-real", root / "home");
    GameRunOptions options;
    options.env = {"HOME=" + (root / "home").string(), "XDG_DATA_HOME="};
    options.args = {"--headless", "--content", content().string(), "--script", "-"};
    for (const char* script : {"set-int gems 9\n", "expect-int gems 9\n"}) {
        options.input = script;
        const GameRun run = runGame(options);
        EXPECT_TRUE(run.exited && run.exitCode == 0) << script << run.describe() << "\n" << run.out << run.err;
    }
    EXPECT_TRUE(fs::is_regular_file(root / "home-real" / ".local" / "share" / "wheelhouse" / "store.db"));
}

}  // namespace
}  // namespace wh::test
