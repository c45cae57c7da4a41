// Content packed in the app is unpacked into a plain folder through SDL's
// file calls: once per stamp, whole or not at all, and never outside it.

#include "engine/window/PackedContent.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/Files.h"

namespace wh::test {
namespace {

namespace fs = std::filesystem;

// Builds a small packed folder under the temporary directory and runs unpackContent from it into a
// second folder. The packed files.txt holds a stamp on its first line and the listed paths after
// it, and pack rewrites it to stand for another version or a bad list. Each test unpacks once with
// success, then changes the list or the files and checks what the folder holds and what why says.
class PackedContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(root);
        writeFile(packed / "Config.json", "{}");
        // The length is given because the text starts with a zero byte: without it the string
        // would end there and be empty. Three escapes and four letters make 7.
        writeFile(packed / "fonts" / "sans.ttf", std::string("\0\1\2font", 7));
        pack("wheelhouse content 1", "Config.json\nfonts/sans.ttf\n");
    }
    void TearDown() override { fs::remove_all(root); }
    void pack(const std::string& stamp, const std::string& files) {
        writeFile(packed / "files.txt", stamp + "\n" + files);
    }
    bool unpack() { return unpackContent(packed.string(), folder, why); }

    // Members are initialised in the order they are declared, so root must stay ahead of packed
    // and folder, which are built from it.
    fs::path root = fs::temp_directory_path() / ("wh-packed-" + std::to_string(::getpid()));
    fs::path packed = root / "assets" / "content";
    fs::path folder = root / "inside" / "content";
    std::string why;
};

TEST_F(PackedContentTest, UnpacksEveryListedFileOncePerStamp) {
    ASSERT_TRUE(unpack()) << why;
    EXPECT_EQ(readFile(folder / "Config.json"), "{}");
    EXPECT_EQ(readFile(folder / "fonts" / "sans.ttf"), std::string("\0\1\2font", 7));
    // The same stamp: what is there stays, even a file changed since.
    writeFile(folder / "Config.json", "changed");
    ASSERT_TRUE(unpack()) << why;
    EXPECT_EQ(readFile(folder / "Config.json"), "changed");
    // A new version of the app: the folder is made again, without stale files.
    writeFile(folder / "stale.json", "old");
    // The font still lies in the packed folder but is no longer listed, so fonts must vanish
    // below: the list decides what is unpacked.
    pack("wheelhouse content 2", "Config.json\n");
    ASSERT_TRUE(unpack()) << why;
    EXPECT_EQ(readFile(folder / "Config.json"), "{}");
    EXPECT_FALSE(fs::exists(folder / "stale.json"));
    EXPECT_FALSE(fs::exists(folder / "fonts"));
}

TEST_F(PackedContentTest, ABadListOrAMissingFileLeavesTheFolderAsItWas) {
    ASSERT_TRUE(unpack()) << why;
    const struct {
        const char* name;
        std::string stamp;
        std::string files;
        const char* told;
    } kCases[] = {
        {"a missing file", "wheelhouse content 2", "Config.json\nscenes/Gone.json\n", "scenes/Gone.json"},
        {"a path out", "wheelhouse content 2", "Config.json\n../../secret\n", "line 3: \"../../secret\" is not inside"},
        {"an absolute path", "wheelhouse content 2", "/etc/passwd\n", "line 2: \"/etc/passwd\" is not inside"},
        {"not a list", "something else", "Config.json\n", "does not begin with \"wheelhouse content \""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        pack(c.stamp, c.files);
        EXPECT_FALSE(unpack());
        EXPECT_NE(why.find(c.told), std::string::npos) << why;
        EXPECT_EQ(readFile(folder / "fonts" / "sans.ttf"), std::string("\0\1\2font", 7));
        EXPECT_FALSE(fs::exists(root / "inside" / "content.new"));
    }
    fs::remove_all(packed);
    EXPECT_FALSE(unpack());
    EXPECT_NE(why.find("cannot open the packed"), std::string::npos) << why;
}

}  // namespace
}  // namespace wh::test
