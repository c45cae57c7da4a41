// The key-value store: shared behaviour of both stores, then the SQLite file
// (reopening, damaged files, failing writes, permissions, surviving a kill).

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "support/LogLines.h"

namespace wh {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Checks the store's contract on both implementations through one typed fixture, and then what is
// special to the SQLite file: damage, locks, full disks, read-only folders and kills. Tests work
// in a TempDir of their own and open the store through openOrFail, or through SqliteStore::open
// where an error is expected. A folder takes one open store at a time, so a store has to be closed
// before its folder is opened again. Tests that change limits or users run their body in
// runInChild, which reports back through the exit status.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the X's in place, so it needs a writable string, and the final name is
        // taken from it afterwards.
        std::string pattern = (fs::temp_directory_path() / "wh-store-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        // The error code keeps the cleanup from throwing out of a destructor.
        std::error_code ec;
        // A test may leave a folder read-only.
        for (auto it = fs::recursive_directory_iterator(path_, ec); it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            // The iterator enters a folder on the next increment, so the permissions are restored
            // before it has to read inside.
            if (it->is_directory(ec)) ::chmod(it->path().c_str(), 0700);
        }
        fs::remove_all(path_, ec);
    }
    // A copy would delete the folder while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// prefix + number, built by appending: GCC 12 warns wrongly about "literal" + std::string.
std::string numbered(std::string_view prefix, long long n) {
    std::string out(prefix);
    out += std::to_string(n);
    return out;
}

// A file that cannot be opened reads as an empty string, so tests that depend on the content also
// check that it is not empty or compare it with known bytes.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Gives 0 when the file cannot be examined, which matches none of the modes expected in these
// tests.
unsigned modeOf(const fs::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

// Can return null, since a failed EXPECT does not stop the test; callers that go on to use the
// store assert on it first. The move is needed because r.store is a member, not a local variable.
std::unique_ptr<SqliteStore> openOrFail(const fs::path& dir) {
    SqliteStore::OpenResult r = SqliteStore::open(dir);
    EXPECT_TRUE(r.store) << r.error;
    EXPECT_EQ(r.error, "");
    return std::move(r.store);
}

// Matches the marker anywhere in the name, so a journal moved aside with its database is listed as
// a second copy.
std::vector<fs::path> damagedCopies(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().find(".damaged-") != std::string::npos) found.push_back(e.path());
    }
    return found;
}

// Runs body in a forked child, for process-wide changes (a file-size limit,
// another user). The child prints its own assertion failures; they fail the test here.
void runInChild(const std::function<void()>& body) {
    // Buffered text would otherwise be copied into the child and printed twice.
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = ::fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        // A failed ASSERT inside body leaves body alone, and control still reaches the _exit
        // below. _exit runs no destructors of the parent's objects, so the child does not delete
        // the TempDir the parent is still using.
        body();
        std::fflush(stdout);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child ended by a signal, such as a crash, has no exit code and counts as a failure too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child reported failures (see above)";
}

// ---------------------------------------------------------------------------
// Shared behaviour: every store, checked as written and, for the file, after reopening.

struct MemoryKind {
    std::unique_ptr<Store> open() { return std::make_unique<MemoryStore>(); }
    static constexpr bool kPersistent = false;
};

// Owns the folder across both opens of a test, so the second open finds the file the first one
// wrote.
struct SqliteKind {
    TempDir dir;
    std::unique_ptr<Store> open() { return openOrFail(dir.path()); }
    static constexpr bool kPersistent = true;
};

template <class Kind>
class StoreBehaviour : public ::testing::Test {
protected:
    void SetUp() override { store_ = kind_.open(); }

    // The memory store has nothing to reopen; its checks simply run twice.
    Store& reopened() {
        if (Kind::kPersistent) {
            // The old store must be gone before open() runs: assigning directly would open the
            // second store while the first still holds the folder, and that is refused.
            store_.reset();
            store_ = kind_.open();
        }
        return *store_;
    }

    // Runs the checks on the store as written, then once reopened.
    void checkNowAndReopened(const std::function<void(Store&)>& check) {
        {
            SCOPED_TRACE("as written");
            check(*store_);
        }
        SCOPED_TRACE("reopened");
        check(reopened());
    }

    // Declared before store_, so it is destroyed after it: the store closes its file before the
    // folder is removed.
    Kind kind_;
    std::unique_ptr<Store> store_;
};

using StoreKinds = ::testing::Types<MemoryKind, SqliteKind>;
// Gives the typed suites readable names in place of type indexes.
class StoreKindNames {
public:
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, MemoryKind> ? "Memory" : "Sqlite";
    }
};
TYPED_TEST_SUITE(StoreBehaviour, StoreKinds, StoreKindNames);

TYPED_TEST(StoreBehaviour, MissingKeysGiveTheFallback) {
    // The this-> is required because the base class depends on the template parameter. Such a
    // reference dangles once reopened() has replaced the store, which is why the checks receive
    // the store as an argument.
    Store& s = *this->store_;
    EXPECT_FALSE(s.hasKey("never"));
    EXPECT_EQ(s.getInt("never"), 0);
    EXPECT_EQ(s.getInt("never", -7), -7);
    EXPECT_EQ(s.getString("never"), "");
    EXPECT_EQ(s.getString("never", "none"), "none");
    EXPECT_TRUE(s.entries().empty());
}

TYPED_TEST(StoreBehaviour, IntegersKeepTheFull32BitRange) {
    // Both ends and their neighbours, the values around zero, and two beyond a single byte and a
    // 16-bit word.
    const std::vector<int> values{INT32_MIN, INT32_MIN + 1, -1, 0, 1, 255, 65536, INT32_MAX - 1, INT32_MAX};
    for (std::size_t i = 0; i < values.size(); ++i) this->store_->setInt(numbered("n", i), values[i]);
    this->checkNowAndReopened([&](Store& s) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            // 42 is not among the values, so a missing key cannot pass by way of the fallback.
            EXPECT_EQ(s.getInt(numbered("n", i), 42), values[i]) << "value " << values[i];
        }
    });
}

TYPED_TEST(StoreBehaviour, StringsKeepEveryByte) {
    const std::vector<std::string> values{
        "",
        "plain",
        "Straße, 東京, Ελλάδα, emoji \xF0\x9F\x9A\x97",
        "quotes ' \" and ; -- comment",
        "embedded\0nul"s,
        "line\nbreak\ttab\r",
        "12345",  // text that looks like a number stays text
        std::string(100000, 'x'),
    };
    for (std::size_t i = 0; i < values.size(); ++i) this->store_->setString(numbered("s", i), values[i]);
    this->checkNowAndReopened([&](Store& s) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            EXPECT_EQ(s.getString(numbered("s", i), "fallback"), values[i]) << "value #" << i;
            // Holds for "12345" as well: the stored type decides, not what the text looks like.
            EXPECT_EQ(s.getInt(numbered("s", i), -1), -1) << "a string is not read as a number";
        }
    });
}

TYPED_TEST(StoreBehaviour, KeysOfAnyCharacters) {
    // Pairs that a loose comparison would merge: "a" and "A", "a" and "a ", and two keys that
    // differ after an embedded nul. The s suffix keeps the bytes behind the nul, which a plain
    // literal would lose.
    const std::vector<std::string> keys{
        "",      " ",     "a",        "A",
        "a ",    "'",     "\"",       "key'); DROP TABLE entries; --",
        "%_*?",  "ключ",  "鍵",       "\xF0\x9F\x8F\x81",
        "a\0b"s, "a\0c"s, "\x7f\x01", std::string(5000, 'k'),
    };
    // Starting at 100 keeps the values away from the fallback 0; key #0 holds 100.
    for (std::size_t i = 0; i < keys.size(); ++i) this->store_->setInt(keys[i], static_cast<int>(i) + 100);
    this->checkNowAndReopened([&](Store& s) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            EXPECT_TRUE(s.hasKey(keys[i])) << "key #" << i;
            EXPECT_EQ(s.getInt(keys[i]), static_cast<int>(i) + 100) << "key #" << i;
        }
        // Equal counts mean that no two keys fell together and none was added.
        EXPECT_EQ(s.entries().size(), keys.size());
        EXPECT_FALSE(s.hasKey("a\0"s)) << "a key is not a prefix match";
    });
}

TYPED_TEST(StoreBehaviour, AKeyHoldsOneTypeAtATime) {
    // Writes each key twice, covering a change of type in both directions and an overwrite within
    // one type.
    Store& s = *this->store_;
    s.setInt("switch", 5);
    s.setString("switch", "five");
    s.setString("flip", "text");
    s.setInt("flip", 9);
    s.setInt("same", 1);
    s.setInt("same", 2);
    this->checkNowAndReopened([](Store& r) {
        EXPECT_EQ(r.getString("switch"), "five");
        EXPECT_EQ(r.getInt("switch", -1), -1);
        EXPECT_EQ(r.getInt("flip"), 9);
        EXPECT_EQ(r.getString("flip", "fallback"), "fallback");
        EXPECT_EQ(r.getInt("same"), 2);
        // Six writes to three keys: changing the type replaces the entry rather than adding a
        // second one.
        EXPECT_EQ(r.entries().size(), 3u);
    });
}

TYPED_TEST(StoreBehaviour, HasKeyIsTrueForEitherType) {
    Store& s = *this->store_;
    // Zero and the empty string equal the default fallbacks, so hasKey is what tells them from a
    // missing key.
    s.setInt("zero", 0);
    s.setString("empty", "");
    this->checkNowAndReopened([](Store& r) {
        EXPECT_TRUE(r.hasKey("zero"));
        EXPECT_TRUE(r.hasKey("empty"));
        EXPECT_FALSE(r.hasKey("Zero"));
    });
}

TYPED_TEST(StoreBehaviour, EntriesAreSortedByKeyWithTheirTypes) {
    Store& s = *this->store_;
    // Written out of order on purpose. The expected order compares bytes: the empty key, then B
    // (0x42), a (0x61), b (0x62) and the two-byte key that begins with 0xC3.
    s.setString("b", "bee");
    s.setInt("a", 1);
    s.setInt("\xC3\xA9", 3);  // é sorts after every ASCII key
    s.setInt("B", 2);
    s.setString("", "root");
    this->checkNowAndReopened([](Store& r) {
        const std::vector<std::pair<std::string, Store::Value>> expected{
            {"", Store::Value("root"s)}, {"B", Store::Value(2)},        {"a", Store::Value(1)},
            {"b", Store::Value("bee"s)}, {"\xC3\xA9", Store::Value(3)},
        };
        EXPECT_EQ(r.entries(), expected);
    });
}

TYPED_TEST(StoreBehaviour, ATransactionCommitsAsOne) {
    Store& s = *this->store_;
    s.setInt("coins", 500);
    std::vector<std::string> heard;
    const bool committed = s.transaction([&] {
        s.setInt("coins", s.getInt("coins") - 500);
        s.setString("UnlockedPlayer3", "Purchased");
        // The balance is read when the callback runs, not when it is registered.
        s.afterCommit([&] { heard.push_back("coins " + std::to_string(s.getInt("coins"))); });
        // Reads inside see the transaction's own writes; nothing is committed yet.
        EXPECT_EQ(s.getInt("coins"), 0);
        EXPECT_TRUE(s.hasKey("UnlockedPlayer3"));
        // entries() lists the committed state, unlike getInt and hasKey: "coins" alone, although
        // the purchase can already be read by key.
        EXPECT_EQ(s.entries().size(), 1u);
        // A transaction inside another joins it.
        EXPECT_TRUE(s.transaction([&] { s.setInt("gems", 2); }));
        // The inner transaction returned true without committing by itself; "gems" waits for the
        // outer one.
        EXPECT_EQ(s.entries().size(), 1u);
        EXPECT_TRUE(heard.empty()) << "listeners hear at commit";
    });
    EXPECT_TRUE(committed);
    EXPECT_EQ(heard, std::vector<std::string>{"coins 0"});
    s.afterCommit([&] { heard.push_back("outside"); });
    EXPECT_EQ(heard.back(), "outside") << "outside a transaction the call runs at once";
    this->checkNowAndReopened([](Store& r) {
        EXPECT_EQ(r.getInt("coins", -1), 0);
        EXPECT_EQ(r.getString("UnlockedPlayer3"), "Purchased");
        EXPECT_EQ(r.getInt("gems"), 2);
    });
}

TYPED_TEST(StoreBehaviour, AWrongTypeIsLoggedOnceReadsAsTheDefaultAndKeepsTheText) {
    Store& s = *this->store_;
    s.setString("coins", "5000");
    test::LogLines log;
    EXPECT_EQ(s.getInt("coins", 7), 7);
    // The repeated read must give the fallback again without adding a second log line.
    EXPECT_EQ(s.getInt("coins", 7), 7);
    EXPECT_EQ(log.errorsContaining("\"coins\" holds text, not a number"), 1) << "once per key";
    s.setInt("level", 3);
    EXPECT_EQ(s.getString("level", "none"), "none");
    EXPECT_EQ(log.errorsContaining("\"level\" holds a number, not text"), 1);
    // Reading with the wrong type must not convert or drop the stored text, neither in memory nor
    // in the file.
    this->checkNowAndReopened([](Store& r) { EXPECT_EQ(r.getString("coins"), "5000") << "kept until written"; });
}

TEST(MemoryStoreTest, ReportsNoErrorAndNoNotice) {
    MemoryStore s;
    s.setInt("a", 1);
    EXPECT_EQ(s.lastError(), "");
    EXPECT_EQ(s.notice(), "");
}

// ---------------------------------------------------------------------------
// The SQLite file.

TEST(SqliteStoreTest, ManyReopensKeepTheLatestValues) {
    TempDir dir;
    for (int round = 0; round < 5; ++round) {
        auto s = openOrFail(dir.path());
        ASSERT_TRUE(s);
        // Round 0 finds nothing and gets the fallback -1; round 3 finds the 2 that round 2 wrote.
        EXPECT_EQ(s->getInt("round", -1), round - 1 < 0 ? -1 : round - 1);
        s->setInt("round", round);
        s->setString(numbered("name", round), numbered("r", round));
        EXPECT_EQ(s->notice(), "");
        EXPECT_EQ(s->lastError(), "");
        EXPECT_TRUE(s->writable());
    }
    auto s = openOrFail(dir.path());
    ASSERT_TRUE(s);
    // The overwritten "round" counts once, plus name0 to name4.
    EXPECT_EQ(s->entries().size(), 6u);
    EXPECT_EQ(s->getString("name3"), "r3");
}

TEST(SqliteStoreTest, CreatesMissingFoldersOwnerOnly) {
    TempDir dir;
    const fs::path saves = dir.path() / "data" / "wheelhouse";
    // A permissive umask must not widen what the store creates.
    struct UmaskGuard {
        // The umask belongs to the whole process, so the guard puts it back even when an ASSERT
        // leaves the test early.
        mode_t old = ::umask(0);
        ~UmaskGuard() { ::umask(old); }
    } umaskGuard;
    {
        auto s = openOrFail(saves);
        ASSERT_TRUE(s);
        s->setInt("coins", 10);
        EXPECT_EQ(s->file(), saves / SqliteStore::kFileName);
        EXPECT_EQ(modeOf(dir.path() / "data"), 0700u);
        EXPECT_EQ(modeOf(saves), 0700u);
        EXPECT_EQ(modeOf(s->file()), 0600u);
        // Open while the store is: the journals of a live WAL database.
        ASSERT_TRUE(fs::exists(saves / "store.db-wal"));
        ASSERT_TRUE(fs::exists(saves / "store.db-shm"));
        EXPECT_EQ(modeOf(saves / "store.db-wal"), 0600u);
        EXPECT_EQ(modeOf(saves / "store.db-shm"), 0600u);
    }
}

TEST(SqliteStoreTest, TightensAnExistingFileButNotAnExistingFolder) {
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    {
        // Creates the file and closes it, so the mode loosened below is met by a new opening.
        auto s = openOrFail(dir.path());
        s->setInt("a", 1);
    }
    ::chmod((dir.path() / SqliteStore::kFileName).c_str(), 0644);
    auto s = openOrFail(dir.path());
    ASSERT_TRUE(s);
    EXPECT_EQ(modeOf(s->file()), 0600u);
    EXPECT_EQ(modeOf(dir.path()), 0755u) << "the player's own folder keeps its permissions";
    EXPECT_EQ(s->getInt("a"), 1);
}

TEST(SqliteStoreTest, AFolderThatCannotBeUsedIsAClearError) {
    TempDir dir;
    writeFile(dir.path() / "plainfile", "x");
    struct Case {
        const char* name;
        fs::path folder;
        const char* reason;
    };
    // In the first case the path itself exists as a file; in the second the folder would have to
    // be created beneath a file, and the reason is the system's own text.
    const std::vector<Case> cases{
        {"the folder is a file", dir.path() / "plainfile", "it is not a folder"},
        {"a parent is a file", dir.path() / "plainfile" / "saves", "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SqliteStore::OpenResult r = SqliteStore::open(c.folder);
        EXPECT_FALSE(r.store);
        // rfind with position 0 tests for a prefix: the result is 0 when the message starts with
        // this text.
        EXPECT_EQ(r.error.rfind("cannot open the save folder " + c.folder.string() + ": ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    }
    EXPECT_EQ(readFile(dir.path() / "plainfile"), "x");
}

TEST(SqliteStoreTest, TheSaveFileBeingAFolderIsAClearError) {
    TempDir dir;
    fs::create_directory(dir.path() / SqliteStore::kFileName);
    SqliteStore::OpenResult r = SqliteStore::open(dir.path());
    EXPECT_FALSE(r.store);
    EXPECT_EQ(r.error.rfind("cannot open the save folder " + dir.path().string() + ": ", 0), 0u) << r.error;
    EXPECT_TRUE(fs::is_directory(dir.path() / SqliteStore::kFileName)) << "nothing is moved or removed";
    EXPECT_TRUE(damagedCopies(dir.path()).empty());
}

TEST(SqliteStoreTest, AnEmptyFileIsAFreshSaveNotADamagedOne) {
    // What a kill during the very first start can leave behind.
    TempDir dir;
    writeFile(dir.path() / SqliteStore::kFileName, "");
    auto s = openOrFail(dir.path());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->notice(), "");
    EXPECT_TRUE(damagedCopies(dir.path()).empty());
    s->setInt("a", 3);
    // The folder must be free before the next line opens it again.
    s.reset();
    EXPECT_EQ(openOrFail(dir.path())->getInt("a"), 3);
}

// Builds a save with enough entries to span several pages, and closes it.
void writeRealSave(const fs::path& dir) {
    auto s = openOrFail(dir);
    // 400 values of 60 characters are 24,000 bytes before any overhead, so the truncations below
    // really cut entries away.
    for (int i = 0; i < 400; ++i) s->setString(numbered("entry", i), std::string(60, static_cast<char>('a' + i % 26)));
}

// Runs sql on the file through plain SQLite, creating the file if needed; some cases use it to
// alter a real save. Closing the last connection folds a WAL journal into the main file, so the
// test reads the altered bytes there.
void makeForeignDatabase(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

// One way to spoil a save. The function gets the folder, for writing a real save first, and the
// file to damage.
struct DamageCase {
    const char* name;
    std::function<void(const fs::path& dir, const fs::path& file)> damage;
};

class DamagedFileTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFileTest, IsKeptAsideAndAFreshSaveStarts) {
    TempDir dir;
    const fs::path file = dir.path() / SqliteStore::kFileName;
    GetParam().damage(dir.path(), file);
    // Taken after the damage and before the opening, for the byte comparison. It must not be
    // empty, because an empty file counts as a fresh save and would not be moved aside.
    const std::string original = readFile(file);
    ASSERT_FALSE(original.empty());

    auto s = openOrFail(dir.path());
    ASSERT_TRUE(s);
    const std::vector<fs::path> copies = damagedCopies(dir.path());
    ASSERT_EQ(copies.size(), 1u);
    const fs::path aside = copies[0];
    EXPECT_TRUE(std::regex_match(aside.filename().string(), std::regex(R"(store\.db\.damaged-\d{8}-\d{6})"))) << aside;
    EXPECT_EQ(readFile(aside), original) << "the damaged file is kept byte for byte";
    EXPECT_EQ(s->notice(), "Your saved progress could not be read; it was kept as " + aside.string() +
                               " and a fresh save was started.");
    EXPECT_TRUE(s->entries().empty());
    EXPECT_EQ(s->lastError(), "");

    // The fresh save works and the next start is quiet.
    s->setInt("coins", 12);
    // Closes the fresh save so that the second opening reads it from disk.
    s.reset();
    auto again = openOrFail(dir.path());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getInt("coins"), 12);
    EXPECT_EQ(again->notice(), "");
    EXPECT_EQ(damagedCopies(dir.path()).size(), 1u);
}

const DamageCase kDamageCases[] = {
    {"Text", [](const fs::path&, const fs::path& f) { writeFile(f, "coins=12\nlevel=3\n"); }},
    {"RandomBytes",
     [](const fs::path&, const fs::path& f) {
         // The fixed seed gives the same bytes on every run.
         std::mt19937 rng(7);
         std::string bytes(8192, '\0');
         for (char& c : bytes) c = static_cast<char>(rng());
         writeFile(f, bytes);
     }},
    {"HeaderThenGarbage",
     [](const fs::path&, const fs::path& f) { writeFile(f, "SQLite format 3\0"s + std::string(8192, '\x5a')); }},
    {"TruncatedToFirstPage",
     [](const fs::path& d, const fs::path& f) {
         writeRealSave(d);
         // The SQLite header survives whole, so the file looks right until the missing pages are
         // needed.
         fs::resize_file(f, 4096);
     }},
    {"TruncatedMidHeader",
     [](const fs::path& d, const fs::path& f) {
         writeRealSave(d);
         // Shorter than SQLite's 100-byte header, though the file still begins with the right
         // signature.
         fs::resize_file(f, 60);
     }},
    {"TruncatedByHalf",
     [](const fs::path& d, const fs::path& f) {
         writeRealSave(d);
         fs::resize_file(f, fs::file_size(f) / 2);
     }},
    {"PagesOverwritten",
     [](const fs::path& d, const fs::path& f) {
         writeRealSave(d);
         std::string bytes = readFile(f);
         // Leaves the first 4096 bytes alone, so the header still reads well and the damage lies
         // in the pages behind it.
         for (std::size_t i = 4096 + 100; i < bytes.size(); i += 3) bytes[i] = '\x7f';
         writeFile(f, bytes);
     }},
    {"AnotherProgramsDatabase",
     [](const fs::path&, const fs::path& f) {
         makeForeignDatabase(f, "CREATE TABLE scores (name TEXT, points REAL); INSERT INTO scores VALUES ('x', 1.5)");
     }},
    {"OurTableWithoutOurHeader",
     [](const fs::path&, const fs::path& f) {
         // The table name alone must not be enough to accept a database as a save.
         makeForeignDatabase(f,
                             "CREATE TABLE entries (key TEXT PRIMARY KEY, value); INSERT INTO entries VALUES ('a', 1)");
     }},
    {"UnknownFormatVersion",
     [](const fs::path& d, const fs::path& f) {
         writeRealSave(d);
         // user_version is stored in the database header; the entries themselves stay intact, so
         // the number alone must cause the refusal.
         makeForeignDatabase(f, "PRAGMA user_version = 9");
     }},
    {"OurHeaderWithAnotherTable",
     [](const fs::path& d, const fs::path& f) {
         writeRealSave(d);
         makeForeignDatabase(f,
                             "DROP TABLE entries; CREATE TABLE entries (name TEXT); INSERT INTO entries VALUES ('a')");
     }},
    {"AValueOfAnUnknownType",
     [](const fs::path& d, const fs::path& f) {
         writeRealSave(d);
         makeForeignDatabase(f, "PRAGMA ignore_check_constraints = 1; INSERT INTO entries VALUES ('speed', 2.5)");
     }},
    {"ANumberBeyond32Bits",
     [](const fs::path& d, const fs::path& f) {
         writeRealSave(d);
         // 4294967296 is 2 to the 32nd, which would turn into 0 if it were simply cut to 32 bits.
         makeForeignDatabase(f, "PRAGMA ignore_check_constraints = 1; INSERT INTO entries VALUES ('big', 4294967296)");
     }},
};
INSTANTIATE_TEST_SUITE_P(SqliteStoreTest, DamagedFileTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(SqliteStoreTest, ADamagedFileNeverOverwritesAnEarlierCopy) {
    TempDir dir;
    const fs::path file = dir.path() / SqliteStore::kFileName;
    // The copies' names carry the time in whole seconds, and these rounds can fall within the same
    // second, so the names have to be kept apart in some further way.
    for (int i = 0; i < 3; ++i) {
        writeFile(file, "garbage " + std::to_string(i));
        auto s = openOrFail(dir.path());
        ASSERT_TRUE(s);
        EXPECT_NE(s->notice(), "");
    }
    std::vector<std::string> kept;
    for (const fs::path& p : damagedCopies(dir.path())) kept.push_back(readFile(p));
    // Directory order is unspecified, so both sides are compared sorted.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"garbage 0", "garbage 1", "garbage 2"}));
}

TEST(SqliteStoreTest, ADamagedFileTakesItsJournalAlong) {
    // A -wal left next to the fresh file would be replayed into it.
    TempDir dir;
    const fs::path file = dir.path() / SqliteStore::kFileName;
    writeFile(file, "not a database");
    writeFile(dir.path() / "store.db-wal", "old journal");
    writeFile(dir.path() / "store.db-shm", "old index");
    auto s = openOrFail(dir.path());
    ASSERT_TRUE(s);
    const std::vector<fs::path> copies = damagedCopies(dir.path());
    // The database and its -wal; the index gets no copy under a damaged name.
    ASSERT_EQ(copies.size(), 2u);
    // The listing can come in either order, so the database is the one without the -wal ending.
    const fs::path aside = copies[0].string().ends_with("-wal") ? copies[1] : copies[0];
    EXPECT_EQ(readFile(aside.string() + "-wal"), "old journal");
    s->setInt("a", 1);
    s.reset();
    EXPECT_EQ(openOrFail(dir.path())->getInt("a"), 1);
}

TEST(SqliteStoreTest, ALockedSaveIsNotMistakenForADamagedOne) {
    TempDir dir;
    {
        // The store must be closed again here, so that the lock below belongs to the other
        // connection alone.
        auto s = openOrFail(dir.path());
        s->setInt("coins", 5);
    }
    // Another program holds an exclusive lock for longer than the store waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / SqliteStore::kFileName).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
              SQLITE_OK);
    SqliteStore::OpenResult r = SqliteStore::open(dir.path());
    EXPECT_FALSE(r.store) << "nor for a read-only one";
    EXPECT_EQ(r.error, "cannot open the save folder " + dir.path().string() +
                           ": database is locked (is another copy of the game running?)");
    // A lock says nothing about the content, so the file must stay in place for whoever holds it.
    EXPECT_TRUE(damagedCopies(dir.path()).empty());
    r.store.reset();
    // Ends the transaction and then closes the connection, which gives up the lock; the save must
    // then open with its old value.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(openOrFail(dir.path())->getInt("coins"), 5);
}

// ---- one game per save folder, and balances that another writer cannot undo

TEST(SqliteStoreTest, ASecondStoreOnAFolderInUseIsRefusedUntilTheFirstCloses) {
    TempDir dir;
    auto first = openOrFail(dir.path());
    first->setInt("coins", 5);
    SqliteStore::OpenResult second = SqliteStore::open(dir.path());
    EXPECT_FALSE(second.store);
    EXPECT_EQ(second.error, "cannot open the save folder " + dir.path().string() +
                                ": it is in use by another copy of the game; close that one first, or choose another "
                                "save folder (--save-dir)");
    // Closing the first store is enough to free the folder, with no leftover mark to clear.
    first.reset();
    EXPECT_EQ(openOrFail(dir.path())->getInt("coins"), 5);
}

// The file changed behind the store's back, as a second writer would change it.
void writeBehind(const fs::path& dir, const std::string& sql) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / SqliteStore::kFileName).c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
}

TEST(SqliteStoreTest, ABalanceChangeLandsOnWhatTheFileHolds) {
    TempDir dir;
    auto s = openOrFail(dir.path());
    s->setBalance("coins", 100);
    s->setInt("Level", 3);
    // Another writer: +1000 coins, Level 9.
    writeBehind(dir.path(),
                "UPDATE entries SET value = value + 1000 WHERE key = 'coins';"
                "UPDATE entries SET value = 9 WHERE key = 'Level'");
    // What counts is the difference from the session's value: 150 - 100 = +50, applied to the 1100
    // in the file, gives 1150.
    s->setBalance("coins", s->getInt("coins") + 50);  // the session saw 100
    EXPECT_EQ(s->getInt("coins"), 1150) << "the mirror takes what the file now holds";
    ASSERT_TRUE(s->transaction([&] {
        // 1150 - 150 = 1000; the change of a balance is applied the same way inside a transaction.
        s->setBalance("coins", s->getInt("coins") - 150);  // a purchase
        s->setString("UnlockedPlayer2", "Purchased");
    }));
    EXPECT_EQ(s->getInt("coins"), 1000);
    // The other writer's 9 is replaced by 4; adding the difference of 1 would have given 10.
    s->setInt("Level", 4);  // not a balance: the total is written
    s.reset();
    auto again = openOrFail(dir.path());
    EXPECT_EQ(again->getInt("coins"), 1000) << "neither the other writer's coins nor the price were lost";
    EXPECT_EQ(again->getString("UnlockedPlayer2"), "Purchased");
    EXPECT_EQ(again->getInt("Level"), 4);
}

TEST(SqliteStoreTest, ABalanceChangeStaysWithinThe32BitRange) {
    TempDir dir;
    auto s = openOrFail(dir.path());
    s->setBalance("coins", 10);
    writeBehind(dir.path(), "UPDATE entries SET value = 2147483600 WHERE key = 'coins'");
    // The difference is 2147483637; added to the file's 2147483600 it gives 4294967237, which must
    // stop at INT_MAX instead of wrapping.
    s->setBalance("coins", 2147483647);  // the session's own total, from 10
    EXPECT_EQ(s->getInt("coins"), 2147483647);
    s->setBalance("gems", -5);
    writeBehind(dir.path(), "UPDATE entries SET value = -2147483600 WHERE key = 'gems'");
    // The same at the lower end: a difference of -2147483643 on -2147483600 stops at INT_MIN.
    s->setBalance("gems", -2147483648);
    EXPECT_EQ(s->getInt("gems"), INT_MIN);
    s.reset();
    auto again = openOrFail(dir.path());
    EXPECT_EQ(again->getInt("coins"), INT_MAX);
    EXPECT_EQ(again->getInt("gems"), INT_MIN);
}

// Disk full for this process, made with a file-size limit so it works for any
// user: every store file is already longer than the limit, so none can grow.
class FullDisk {
public:
    // Writing past the limit raises SIGXFSZ, which would end the process. With the signal ignored,
    // the write fails with an error that the store can handle.
    FullDisk() {
        ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit tiny = old_;
        // Lowers the soft limit alone; the hard limit stays, so an unprivileged process may raise
        // the soft one again in empty().
        tiny.rlim_cur = 1024;
        full_ = ::setrlimit(RLIMIT_FSIZE, &tiny) == 0;
    }
    ~FullDisk() { empty(); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    bool full() const { return full_; }
    // Makes room again by restoring the old limit. Calling it twice is harmless, which lets the
    // destructor call it after a test already has.
    bool empty() {
        if (full_ && ::setrlimit(RLIMIT_FSIZE, &old_) == 0) full_ = false;
        return !full_;
    }

private:
    rlimit old_{};
    bool full_ = false;
};

TEST(SqliteStoreTest, AFailingWriteKeepsTheValueReportsAndIsSavedLater) {
    TempDir dir;
    {
        // The file must exist with its content before the limit applies, so that the opening in
        // the child succeeds.
        auto s = openOrFail(dir.path());
        s->setInt("coins", 1);
    }
    runInChild([&] {
        auto s = openOrFail(dir.path());
        ASSERT_TRUE(s);
        // Created after the store, so the opening still has room, and destroyed before it if the
        // body returns early.
        FullDisk disk;
        ASSERT_TRUE(disk.full());

        s->setInt("coins", 2);
        s->setString("name", "Ada");
        EXPECT_EQ(s->getInt("coins"), 2) << "the session goes on with the new value";
        EXPECT_EQ(s->getString("name"), "Ada");
        // The error names the latest write that failed, "name", and the file it was meant for.
        EXPECT_NE(s->lastError().find("cannot save \"name\" to " + s->file().string()), std::string::npos)
            << s->lastError();
        EXPECT_TRUE(s->writable());

        ASSERT_TRUE(disk.empty());
        s->setInt("level", 4);  // the next good write saves the earlier ones too
        // A good write clears the error, because nothing is left unsaved.
        EXPECT_EQ(s->lastError(), "");
        s.reset();
        auto again = openOrFail(dir.path());
        ASSERT_TRUE(again);
        EXPECT_EQ(again->getInt("coins"), 2);
        EXPECT_EQ(again->getString("name"), "Ada");
        EXPECT_EQ(again->getInt("level"), 4);
    });
}

TEST(SqliteStoreTest, AFailedTransactionChangesNothingAndIsLogged) {
    TempDir dir;
    {
        auto s = openOrFail(dir.path());
        s->setInt("coins", 500);
    }
    runInChild([&] {
        auto s = openOrFail(dir.path());
        ASSERT_TRUE(s);
        FullDisk disk;
        ASSERT_TRUE(disk.full());
        test::LogLines log;
        bool heard = false;
        // Unlike a single failed write, whose value stays in the mirror, a failed transaction is
        // taken back as a whole, so no purchase exists without its payment.
        const bool committed = s->transaction([&] {
            s->setInt("coins", 0);
            s->setString("UnlockedPlayer3", "Purchased with a long text that needs a new page to fit");
            s->afterCommit([&] { heard = true; });
        });
        EXPECT_FALSE(committed);
        EXPECT_FALSE(heard);
        EXPECT_EQ(s->getInt("coins"), 500) << "the mirror is unchanged";
        EXPECT_FALSE(s->hasKey("UnlockedPlayer3"));
        // One log line names both keys of the transaction.
        EXPECT_EQ(log.errorsContaining("cannot save \"UnlockedPlayer3\", \"coins\""), 1);
        ASSERT_TRUE(disk.empty());
        // Reopened with room on the disk again, to show that closing did not save the abandoned
        // values after all.
        s.reset();
        auto again = openOrFail(dir.path());
        ASSERT_TRUE(again);
        EXPECT_EQ(again->getInt("coins"), 500);
        EXPECT_FALSE(again->hasKey("UnlockedPlayer3"));
    });
}

TEST(SqliteStoreTest, WritesThatNeverSucceedAreSavedAtLeastInTheMirror) {
    TempDir dir;
    {
        auto s = openOrFail(dir.path());
        s->setInt("coins", 1);
    }
    runInChild([&] {
        auto s = openOrFail(dir.path());
        ASSERT_TRUE(s);
        FullDisk disk;
        ASSERT_TRUE(disk.full());
        // Start above the saved 1: rewriting an unchanged value needs no room and succeeds.
        for (int i = 2; i < 50; ++i) s->setInt("coins", i);
        EXPECT_EQ(s->getInt("coins"), 49);
        EXPECT_NE(s->lastError(), "");
        // The limit is still in force here, so closing gets no late chance to write the 49, and
        // the file must keep the 1.
        s.reset();  // closing with unsaved values must not crash
        ASSERT_TRUE(disk.empty());
        auto again = openOrFail(dir.path());
        ASSERT_TRUE(again);
        EXPECT_EQ(again->getInt("coins"), 1) << "the file still holds the last value that was saved";
    });
}

// The folder is read-only for the player. Root ignores permissions, so the
// child drops to an unprivileged user first.
struct ReadOnlyCase {
    const char* name;
    bool saveExists;
    // Has a meaning where saveExists is true; without a save there is no file to protect.
    bool fileReadOnlyToo;
};

class ReadOnlyFolderTest : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(ReadOnlyFolderTest, OpensWithWhatIsSavedAndKeepsNewValuesInTheMirror) {
    const ReadOnlyCase c = GetParam();
    TempDir dir;
    const fs::path saves = dir.path() / "saves";
    const fs::path file = saves / SqliteStore::kFileName;
    fs::create_directory(saves);
    if (c.saveExists) {
        auto s = openOrFail(saves);
        s->setInt("coins", 7);
        s->setString("car", "red");
    }
    // Read after the block above has closed the store, so these are the final bytes the child must
    // not change.
    const std::string before = c.saveExists ? readFile(file) : "";
    const bool root = ::geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    // As root, hands the folder and the save to the unprivileged user, so that the modes set below
    // are what limits the child and not a foreign owner.
    if (root) {
        ::chown(dir.path().c_str(), kNobody, kNobody);
        ::chown(saves.c_str(), kNobody, kNobody);
        if (c.saveExists) ::chown(file.c_str(), kNobody, kNobody);
    }
    if (c.fileReadOnlyToo) ::chmod(file.c_str(), 0400);
    ::chmod(saves.c_str(), 0500);

    runInChild([&] {
        if (root) {
            // The group has to change first: after setuid the process no longer has the right to
            // change it.
            ASSERT_EQ(::setgid(kNobody), 0);
            ASSERT_EQ(::setuid(kNobody), 0);
        }
        SqliteStore::OpenResult r = SqliteStore::open(saves);
        ASSERT_TRUE(r.store) << r.error;
        SqliteStore& s = *r.store;
        EXPECT_FALSE(s.writable());
        EXPECT_NE(s.lastError().find("read-only"), std::string::npos) << s.lastError();
        // With a save the stored 7 is read; without one the store still opens, empty, and gives
        // the fallback.
        EXPECT_EQ(s.getInt("coins", -1), c.saveExists ? 7 : -1);
        EXPECT_EQ(s.getString("car"), c.saveExists ? "red" : "");

        s.setInt("coins", 8);
        s.setString("new", "value");
        EXPECT_EQ(s.getInt("coins"), 8);
        EXPECT_EQ(s.getString("new"), "value");
        // The opening's "read-only" message gives way to one that names the key that could not be
        // saved, while the value stays readable for the session.
        EXPECT_NE(s.lastError().find("cannot save \"new\" to " + file.string()), std::string::npos) << s.lastError();
    });

    ::chmod(saves.c_str(), 0700);
    if (c.saveExists)
        EXPECT_EQ(readFile(file), before) << "a read-only save is left exactly as it was";
    else
        EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(damagedCopies(saves).empty());
}

// The first two differ in whether the file itself could still be written; the last has nothing to
// open and may not create anything.
const ReadOnlyCase kReadOnlyCases[] = {
    {"WithASave", true, false},
    {"WithAReadOnlySave", true, true},
    {"WithoutASave", false, false},
};
INSTANTIATE_TEST_SUITE_P(SqliteStoreTest, ReadOnlyFolderTest, ::testing::ValuesIn(kReadOnlyCases),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(SqliteStoreTest, ADamagedFileInAReadOnlyFolderIsAClearErrorAndStaysPut) {
    TempDir dir;
    const fs::path saves = dir.path() / "saves";
    fs::create_directory(saves);
    const fs::path file = saves / SqliteStore::kFileName;
    // Damaged content needs a rename to be kept aside, and the folder's mode forbids exactly that.
    writeFile(file, "not a database at all");
    const bool root = ::geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    if (root) {
        ::chown(dir.path().c_str(), kNobody, kNobody);
        ::chown(saves.c_str(), kNobody, kNobody);
        ::chown(file.c_str(), kNobody, kNobody);
    }
    ::chmod(saves.c_str(), 0500);
    runInChild([&] {
        if (root) {
            ASSERT_EQ(::setgid(kNobody), 0);
            ASSERT_EQ(::setuid(kNobody), 0);
        }
        SqliteStore::OpenResult r = SqliteStore::open(saves);
        // No empty store is handed out here: that would hide that the progress could not be read.
        EXPECT_FALSE(r.store);
        EXPECT_EQ(r.error.rfind("cannot open the save folder " + saves.string() + ": ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find("cannot be moved aside"), std::string::npos) << r.error;
    });
    ::chmod(saves.c_str(), 0700);
    // Checked in the parent, after the folder's mode is restored, to show that the failed move
    // left the bytes in place.
    EXPECT_EQ(readFile(file), "not a database at all");
    EXPECT_TRUE(damagedCopies(saves).empty());
}

TEST(SqliteStoreTest, AFolderThatCannotBeCreatedIsAClearError) {
    TempDir dir;
    const fs::path parent = dir.path() / "locked";
    fs::create_directory(parent);
    const bool root = ::geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    if (root) {
        ::chown(dir.path().c_str(), kNobody, kNobody);
        ::chown(parent.c_str(), kNobody, kNobody);
    }
    ::chmod(parent.c_str(), 0500);
    runInChild([&] {
        if (root) {
            ASSERT_EQ(::setgid(kNobody), 0);
            ASSERT_EQ(::setuid(kNobody), 0);
        }
        // Lies inside the locked folder, so the store would have to create it, and the system
        // refuses.
        const fs::path saves = parent / "wheelhouse";
        SqliteStore::OpenResult r = SqliteStore::open(saves);
        EXPECT_FALSE(r.store);
        EXPECT_EQ(r.error, "cannot open the save folder " + saves.string() + ": Permission denied");
    });
}

// ---------------------------------------------------------------------------
// Durability: a child writes and reports each write that returned, and is
// killed at random moments; every reported write must be in the file.
// WH_STORE_KILLS sets the number of kills (default 20) for a longer run by hand.

TEST(SqliteStoreDurabilityTest, EveryReturnedWriteSurvivesAKill) {
    TempDir dir;
    int kills = 20;
    // Text that is not a number becomes 0 and is raised to 1, so at least one round runs.
    if (const char* env = std::getenv("WH_STORE_KILLS")) kills = std::max(1, std::atoi(env));
    const unsigned seed = std::random_device{}();
    // The seed differs from run to run, so a failure has to carry it to be repeated with the same
    // delays.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // Element r is the last write that round r's child reported; later rounds check it again.
    std::vector<int> reportedPerRound;

    for (int round = 0; round < kills; ++round) {
        // The pipe carries the reports. What was written to it before the kill stays readable, so
        // a report outlives its writer.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        std::fflush(stdout);
        std::fflush(stderr);
        pid_t pid = ::fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            ::close(fds[0]);
            SqliteStore::OpenResult r = SqliteStore::open(dir.path());
            // The child leaves through _exit with a code of its own for each cause, without
            // destructors that would remove the shared folder. The parent shows the status if the
            // writer stops early.
            if (!r.store) ::_exit(2);
            const std::string prefix = numbered("r", round) + "/";
            // Has no end of its own; the kill ends it. The number is reported after both writes
            // have returned without an error.
            for (int i = 1;; ++i) {
                // Alternate types, and keep one key that is overwritten every time.
                if (i % 2)
                    r.store->setInt(prefix + std::to_string(i), i);
                else
                    r.store->setString(prefix + std::to_string(i), numbered("v", i));
                r.store->setInt(prefix + "last", i);
                if (!r.store->lastError().empty()) ::_exit(3);
                if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(4);
            }
        }
        ::close(fds[1]);
        // Wait for the first write, then kill at a random moment.
        int first = 0;
        // Blocks until the child has reported once. The parent has closed its own writing end, so
        // a child that exits early gives end of file and a failed check instead of an endless
        // wait.
        ASSERT_EQ(::read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first)) << "round " << round;
        // Up to 30 milliseconds, so that the kills strike at different points of a write.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Makes sure that the kill ended the child; an exit by itself would mean that the store
        // reported an error or the pipe failed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        int last = first, n = 0;
        while (::read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) last = n;
        ::close(fds[0]);
        reportedPerRound.push_back(last);

        // Every round so far, not just this one: a later recovery must not lose earlier writes.
        auto s = openOrFail(dir.path());
        ASSERT_TRUE(s);
        EXPECT_EQ(s->notice(), "") << "a kill never damages the file";
        for (int r = 0; r <= round; ++r) {
            const std::string prefix = numbered("r", r) + "/";
            const int reported = reportedPerRound[r];
            // The writer may have finished one more write than it could report.
            EXPECT_GE(s->getInt(prefix + "last"), reported) << "round " << r;
            // If 7 was the last report, "last" may be 7 or 8: the eighth write can be complete
            // when the kill comes before its report.
            EXPECT_LE(s->getInt(prefix + "last"), reported + 1) << "round " << r;
            for (int i = 1; i <= reported; ++i) {
                // Odd numbers were written as ints and even ones as strings, so both types are
                // checked in the way the child wrote them.
                const std::string key = prefix + std::to_string(i);
                if (i % 2)
                    ASSERT_EQ(s->getInt(key, -1), i) << key;
                else
                    ASSERT_EQ(s->getString(key), numbered("v", i)) << key;
            }
        }
    }
    int total = 0;
    for (int n : reportedPerRound) total += n;
    // The total shows how much a run really covered, since that depends on the speed of the disk
    // and the random delays.
    std::printf("[durability] %d kills, %d reported writes checked, seed %u\n", kills, total, seed);
}

}  // namespace
}  // namespace wh
