// Files of the save folder: backups made under a name of their own, and the
// temporaries a killed write leaves behind, cleaned at the next start.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "engine/core/SaveFolder.h"
#include "engine/store/SqliteStore.h"
#include "support/Files.h"

namespace wh::test {
namespace {

namespace fs = std::filesystem;

// Repeats one base name and extension, so each later call has to find a free name: the plain one,
// then -2, then -3. The first and second files are read back to show that later calls left their
// contents alone.
TEST(SaveFolderFilesTest, ANewFileNeverReplacesOneOfTheSameName) {
    TempFolder dir;
    const std::string base = (dir.path() / "save-backup-20270104-120000").string();
    std::string why;
    const fs::path first = createNewSaveFile(base, ".json", "the original", why);
    const fs::path second = createNewSaveFile(base, ".json", "the first import's", why);
    const fs::path third = createNewSaveFile(base, ".json", "the second import's", why);
    EXPECT_EQ(first, base + ".json") << why;
    EXPECT_EQ(second, base + "-2.json");
    EXPECT_EQ(third, base + "-3.json");
    EXPECT_EQ(readFile(first), "the original");
    EXPECT_EQ(readFile(second), "the first import's");
    struct stat st {};
    // lstat describes the entry itself, so a symbolic link here could not pass for the file. A
    // link count of 1 rules out a second hard link to the same data, such as a temporary name
    // would be.
    ASSERT_EQ(::lstat(second.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600U);
    EXPECT_EQ(st.st_nlink, 1U) << "the temporary name is gone";
    int files = 0;
    // Counts entries of every kind, so a single leftover beside the three results would make it 4.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 3) << "no temporary left behind";
}

// The names to be removed end in .tmp- and six characters. The others each differ in one respect:
// no such tail, a shorter one, more text after it, or being a link.
TEST(SaveFolderFilesTest, TemporariesOfAKilledWriteGoAtTheNextStartAndNothingElse) {
    TempFolder dir;
    const fs::path save = dir.path() / "save";
    const fs::path ghosts = save / "ghosts";
    writeFile(save / "consent.json.tmp-a1B2c3", "{\"accep");
    writeFile(save / "save-backup-20270104-120000.json.tmp-Zz9yX8", "half");
    writeFile(ghosts / "career-3.ghost.tmp-QwErTy", "half a ghost");
    writeFile(ghosts / "career-3.ghost", "the kept ghost");
    writeFile(save / "notes.tmp-x", "the player's");              // not one of ours: the tail is too short
    writeFile(save / "plan.tmp-abcdef.txt", "the player's too");  // nor this
    const fs::path outside = dir.path() / "outside.tmp-abcdef";
    writeFile(outside, "not in the save folder");
    // The link's own name fits the pattern, so only its being a link can spare it. Its target fits
    // too, which shows that cleaning neither follows the link nor reaches outside the save folder.
    fs::create_symlink(outside, save / "linked.tmp-abcdef");
    {
        // Opening the store is the only step between writing the files and checking them, so the
        // cleaning must happen here. The block destroys the result before the checks.
        auto opened = SqliteStore::open(save);
        ASSERT_TRUE(opened.store) << opened.error;
    }
    EXPECT_FALSE(fs::exists(save / "consent.json.tmp-a1B2c3"));
    EXPECT_FALSE(fs::exists(save / "save-backup-20270104-120000.json.tmp-Zz9yX8"));
    EXPECT_FALSE(fs::exists(ghosts / "career-3.ghost.tmp-QwErTy"));
    EXPECT_EQ(readFile(ghosts / "career-3.ghost"), "the kept ghost");
    EXPECT_TRUE(fs::exists(save / "notes.tmp-x"));
    EXPECT_TRUE(fs::exists(save / "plan.tmp-abcdef.txt"));
    EXPECT_TRUE(fs::is_symlink(save / "linked.tmp-abcdef")) << "a link is left alone";
    EXPECT_EQ(readFile(outside), "not in the save folder");
}

}  // namespace
}  // namespace wh::test
