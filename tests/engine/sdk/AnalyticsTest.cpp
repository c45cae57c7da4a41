// The local analytics service: JSON lines in the save folder while collection is on.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/sdk/JsonlAnalytics.h"
#include "engine/sdk/TempFolder.h"

namespace wh {
namespace {

// Drives JsonlAnalytics over a temporary folder with a hand-set clock, then checks both places an
// event can end up: the list in memory, which grows with each logEvent, and the file, which gets a
// line only while collection is enabled. The file is read back through readLines, which yields an
// empty vector when the file cannot be opened and throws on a line that is not JSON. Later tests
// cover permissions, appending across instances and folders that cannot be written.
std::vector<nlohmann::json> readLines(const std::filesystem::path& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

class AnalyticsTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    double clock = 0.0;
    // The lambda reads the field through this at each call, so a test moves time by assigning
    // clock, even after the service was built. The fixture has to outlive the service, which holds
    // for locals of a test body.
    JsonlAnalytics::Clock clockFn() {
        return [this] { return clock; };
    }
};

TEST_F(AnalyticsTest, WritesOnlyWhileCollectionIsEnabledButKeepsEveryEvent) {
    JsonlAnalytics analytics(folder.path(), clockFn());
    EXPECT_FALSE(analytics.collectionEnabled());
    analytics.logEvent("before");
    EXPECT_FALSE(std::filesystem::exists(analytics.filePath()));

    analytics.setCollectionEnabled(true);
    clock = 1.5;
    analytics.logEvent(" flying  mode");
    clock = 2.25;
    analytics.logEvent("Level complete");
    analytics.setCollectionEnabled(false);
    analytics.logEvent("after");

    EXPECT_EQ(analytics.loggedEvents(),
              (std::vector<std::string>{"before", " flying  mode", "Level complete", "after"}));
    const auto lines = readLines(folder.path() / "analytics.jsonl");
    // Must stop the test on failure: the lines are const, and indexing past the end or asking a
    // const JSON object for an absent key is undefined.
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0]["name"], " flying  mode");
    EXPECT_EQ(lines[0]["time"], 1.5);
    EXPECT_EQ(lines[1]["name"], "Level complete");
    EXPECT_EQ(lines[1]["time"], 2.25);
    for (const auto& line : lines) {
        EXPECT_EQ(line.size(), 3U);
        EXPECT_EQ(line["session"], analytics.sessionId());
    }
    EXPECT_FALSE(analytics.sessionId().empty());
}

TEST_F(AnalyticsTest, FileIsOwnerOnlyAndLaterRunsAppend) {
    {
        JsonlAnalytics first(folder.path(), clockFn());
        first.setCollectionEnabled(true);
        first.logEvent("one");
    }
    // The first instance is gone by now, so finding both lines shows that opening the file again
    // does not truncate it.
    JsonlAnalytics second(folder.path(), clockFn());
    second.setCollectionEnabled(true);
    second.logEvent("two");

    const auto lines = readLines(folder.path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0]["name"], "one");
    EXPECT_EQ(lines[1]["name"], "two");
    EXPECT_NE(lines[0]["session"], lines[1]["session"]);  // each run has its own session

    struct stat info {};
    ASSERT_EQ(::stat((folder.path() / "analytics.jsonl").c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(info.st_mode & 0777, 0600U);
}

TEST_F(AnalyticsTest, CheckDependenciesNeedsAWritableFolder) {
    JsonlAnalytics fine(folder.path() / "not-yet-made", clockFn());
    EXPECT_TRUE(fine.checkDependencies());
    struct stat info {};
    ASSERT_EQ(::stat((folder.path() / "not-yet-made").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700U);  // a folder it makes is the player's alone

    // A plain file where the folder should be: nobody, not even root, can write there.
    std::ofstream(folder.path() / "plain-file") << "x";
    JsonlAnalytics blocked(folder.path() / "plain-file" / "save", clockFn());
    EXPECT_FALSE(blocked.checkDependencies());
    blocked.setCollectionEnabled(true);
    blocked.logEvent("PlayBtn");
    blocked.logEvent("player selection");
    EXPECT_EQ(blocked.loggedEvents(), (std::vector<std::string>{"PlayBtn", "player selection"}));
}

TEST_F(AnalyticsTest, UnwritableFolderKeepsEventsInMemory) {
    std::ofstream(folder.path() / "plain-file") << "x";
    // Here the save folder itself is the plain file, not a path below it as in the test above.
    JsonlAnalytics blocked(folder.path() / "plain-file", clockFn());
    blocked.setCollectionEnabled(true);
    blocked.logEvent("Level fail");
    blocked.logEvent("Level pause");
    EXPECT_EQ(blocked.loggedEvents(), (std::vector<std::string>{"Level fail", "Level pause"}));
}

}  // namespace
}  // namespace wh
