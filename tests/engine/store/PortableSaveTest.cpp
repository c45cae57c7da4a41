// Portable saves, through `wheelhouse save export` and `save import` as a
// player runs them: every key comes back as it was, the save before an import
// is kept as a backup, and a changed, damaged or foreign file changes nothing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Fingerprint.h"
#include "engine/store/PortableSave.h"
#include "engine/store/SqliteStore.h"
#include "support/Files.h"

namespace wh::test {
namespace {

namespace fs = std::filesystem;

// Runs the built binary against throwaway save folders and checks the results from outside, by
// opening the folders with SqliteStore. fill() writes a save, save() runs one command with its
// output sent to out.txt, told() reads that output back for messages, and saved() and backups()
// inspect what the command left. The byte-by-byte damage check calls readPortableSave directly,
// without starting a process. Stores opened by the helpers close before the helpers return, so the
// folder is free when the command starts.
class PortableSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(WH_BINARY)) GTEST_SKIP() << "build the wheelhouse target first";
        // The process id keeps test processes that run side by side apart; a folder left by an
        // earlier process with the same id is removed next.
        dir = fs::temp_directory_path() / ("wheelhouse-portable-test-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The save in folder, written with values (after what it held).
    void fill(const fs::path& folder, const Store::Values& values) {
        auto opened = SqliteStore::open(folder);
        ASSERT_TRUE(opened.store) << opened.error;
        // One transaction makes the whole map land together instead of committing key by key.
        opened.store->transaction([&] {
            for (const auto& [key, value] : values) {
                if (const int* n = std::get_if<int>(&value))
                    opened.store->setInt(key, *n);
                else
                    opened.store->setString(key, std::get<std::string>(value));
            }
        });
    }
    // Gives an empty map when the folder cannot be opened, after recording the failure, so the
    // caller's comparison still runs.
    Store::Values saved(const fs::path& folder) {
        auto opened = SqliteStore::open(folder);
        EXPECT_TRUE(opened.store) << opened.error;
        Store::Values values;
        if (opened.store) {
            for (auto& [key, value] : opened.store->entries()) values.emplace(key, value);
        }
        return values;
    }
    // Returns what std::system returns, which is 0 when the command succeeded. The words go into
    // the shell line as they are, so the caller quotes paths inside them.
    int save(const std::string& words, const fs::path& folder) {
        const std::string cmd = "'" + std::string(WH_BINARY) + "' save " + words + " --save-dir '" + folder.string() +
                                "' > '" + (dir / "out.txt").string() + "' 2>&1";
        return std::system(cmd.c_str());
    }
    std::string told() { return readFile(dir / "out.txt"); }
    int backups(const fs::path& folder) {
        int n = 0;
        for (const auto& e : fs::directory_iterator(folder))
            n += e.path().filename().string().rfind("save-backup-", 0) == 0;
        return n;
    }

    fs::path dir;
};

// Values that a careless text format would spoil: both ends of the int range, an empty string,
// quotes, a backslash, a line break and non-ASCII keys.
const Store::Values kPlayed = {
    {"coins", 400},
    {"gems", -3},
    {"Level", INT_MAX},
    {"lowest", INT_MIN},
    {"UnlockedPlayer3", std::string("Purchased")},
    {"a name with spaces", std::string("quotes \" and \\ and a\nnew line")},
    {"empty", std::string()},
    {"Grüße", std::string("日本 ✓")},
};

TEST_F(PortableSaveTest, ExportThenImportBringsBackEveryKeyAndKeepsTheOldSave) {
    const fs::path home = dir / "home";
    const fs::path other = dir / "other";
    fill(home, kPlayed);
    // Shares "coins" with the exported save but with another value, and has one key of its own, so
    // both overwriting and removal show.
    const Store::Values before = {{"coins", 5}, {"onlyHere", std::string("goes")}};
    fill(other, before);

    ASSERT_EQ(save("export '" + (dir / "carried.json").string() + "'", home), 0) << told();
    ASSERT_EQ(save("import '" + (dir / "carried.json").string() + "'", other), 0) << told();
    EXPECT_EQ(saved(other), kPlayed) << "the import replaces the save: keys only the old one had are gone";

    ASSERT_EQ(backups(other), 1) << told();
    for (const auto& e : fs::directory_iterator(other)) {
        if (e.path().filename().string().rfind("save-backup-", 0) != 0) continue;
        EXPECT_EQ(fs::status(e.path()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        std::string error;
        EXPECT_EQ(readPortableSave(readFile(e.path()), error), before) << "the backup imports the old save back";
    }
}

TEST_F(PortableSaveTest, AnyChangedByteOrAForeignFileIsRefusedAndNothingChanges) {
    const std::string good = portableSaveText(kPlayed);
    std::string error;
    ASSERT_EQ(readPortableSave(good, error), kPlayed) << error;
    for (std::size_t i = 0; i < good.size(); ++i) {
        std::string changed = good;
        // Flipping one bit guarantees a different byte, and a letter merely changes case: 'k'
        // becomes 'K'.
        changed[i] = static_cast<char>(changed[i] ^ 0x20);
        EXPECT_FALSE(readPortableSave(changed, error)) << "byte " << i << " changed was taken";
    }
    EXPECT_FALSE(readPortableSave(good.substr(0, good.size() - 3), error)) << "cut short";

    const fs::path home = dir / "home";
    const Store::Values mine = {{"coins", 77}};
    fill(home, mine);
    std::string oneByte = good;
    // 400 becomes 900, which is still a well-formed number, so the syntax alone cannot give the
    // change away.
    oneByte[good.find("400")] = '9';
    // Well-formed and signed, but not ours.
    const std::string body = "{\n  \"kind\": \"another game\"";
    // The checksum is computed from this very body, so the refusal has to come from the kind.
    const std::string foreign = body + ",\n  \"checksum\": \"" + Fingerprint::of(body) + "\"\n}\n";
    const std::pair<const char*, std::string> kBad[] = {
        {"one byte changed", oneByte}, {"foreign", foreign}, {"not a save at all", "hello\n"}};
    for (const auto& [name, text] : kBad) {
        SCOPED_TRACE(name);
        writeFile(dir / "bad.json", text);
        EXPECT_NE(save("import '" + (dir / "bad.json").string() + "'", home), 0);
        EXPECT_NE(told().find("the save is unchanged"), std::string::npos) << told();
        EXPECT_EQ(saved(home), mine);
        EXPECT_EQ(backups(home), 0) << "nothing is written for a refused file";
    }
}

}  // namespace
}  // namespace wh::test
