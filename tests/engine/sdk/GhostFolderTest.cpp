// The ghosts' folder: a run is kept only when it is faster than the kept
// one; a damaged file is refused and kept aside, one of other content or of
// another mission is refused and left alone, each with one log line; removal
// deletes the ghosts and nothing else.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "TempFolder.h"
#include "engine/core/Fingerprint.h"
#include "engine/sdk/GhostFolder.h"
#include "support/Files.h"
#include "support/LogLines.h"

namespace wh::test {
namespace {

namespace fs = std::filesystem;

// Puts GhostFolder through keeping, loading, counting and removing ghosts, using made-up runs
// whose length is their number of poses. Most tests first keep a valid run, then alter the file or
// folder behind the service's back and check three things: what the call returns, what was logged,
// and which files are still there byte for byte. A run has to be kept before its file can be
// altered, since that is what creates the ghosts folder.
GhostRun runOf(std::size_t steps, float speed = 10.0F) {
    GhostRun run;
    run.vehicle = 2;
    run.vehicleName = "Car2";
    for (std::size_t i = 0; i < steps; ++i) {
        const float t = static_cast<float>(i) * 0.02F;
        // Moves along x while turning about y. At step 50, t is 1, so the default speed gives x =
        // 10 and a turn of one radian. Speed changes the poses but not their number.
        run.poses.push_back({Vec3(t * speed, 0.3F, -4.25F), glm::angleAxis(t, Vec3(0.0F, 1.0F, 0.0F))});
    }
    return run;
}

class GhostFolderTest : public ::testing::Test {
protected:
    // GhostFolder is built with a content folder as well as a save folder, so each test starts
    // with one scene in it.
    void SetUp() override { writeFile(content_.path() / "scenes" / "A.json", R"({"objects": []})"); }
    // Each call builds a new service on the same two paths, without making the ghosts folder
    // itself.
    GhostFolder folder() { return GhostFolder(save_.path() / "ghosts", content_.path()); }
    fs::path file(const std::string& mission) { return save_.path() / "ghosts" / (mission + ".ghost"); }
    // Iterating throws if the ghosts folder does not exist, so call this only after a run was
    // kept.
    std::vector<fs::path> asides() {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(save_.path() / "ghosts"))
            if (e.path().filename().string().find(".damaged-") != std::string::npos) out.push_back(e.path());
        return out;
    }

    TempFolder save_;
    TempFolder content_;
};

TEST_F(GhostFolderTest, KeepsARunOnlyWhenItIsFaster) {
    GhostFolder ghosts = folder();
    EXPECT_FALSE(ghosts.load("career-3"));
    EXPECT_TRUE(ghosts.keepIfFaster("career-3", runOf(300)));
    EXPECT_EQ(fs::status(save_.path() / "ghosts").permissions() & fs::perms::all, fs::perms::owner_all);
    struct Case {
        std::size_t steps;
        bool kept;
        std::size_t after;
    };
    // The cases build on each other, starting from 300 steps: 301 is slower, 300 is a tie and
    // keeps the old run, 299 replaces it, and 400 is then measured against 299. Fewer steps means
    // faster; the lower speed passed below plays no part.
    for (const Case& c : {Case{301, false, 300}, Case{300, false, 300}, Case{299, true, 299}, Case{400, false, 299}}) {
        EXPECT_EQ(ghosts.keepIfFaster("career-3", runOf(c.steps, 3.0F)), c.kept) << c.steps << " steps";
        const auto kept = ghosts.load("career-3");
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->poses.size(), c.after) << c.steps << " steps";
    }
    // Another mission has its own ghost.
    EXPECT_TRUE(ghosts.keepIfFaster("flying-3", runOf(500)));
    EXPECT_EQ(ghosts.count(), 2U);
    EXPECT_FALSE(ghosts.keepIfFaster("career-3", GhostRun{})) << "a run of no steps is no ghost";
    EXPECT_FALSE(ghosts.keepIfFaster("../store", runOf(5))) << "a mission name never leaves the folder";
}

TEST_F(GhostFolderTest, ReadsBackThePosesAndTheVehicle) {
    GhostFolder ghosts = folder();
    const GhostRun run = runOf(120);
    ASSERT_TRUE(ghosts.keepIfFaster("flying-1", run));
    // A second service does the loading, so the poses come from the file and not from anything the
    // first one holds.
    const auto back = GhostFolder(save_.path() / "ghosts", content_.path()).load("flying-1");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->vehicle, 2);
    EXPECT_EQ(back->vehicleName, "Car2");
    ASSERT_EQ(back->poses.size(), run.poses.size());
    for (std::size_t i = 0; i < run.poses.size(); ++i) {
        EXPECT_LT(glm::length(back->poses[i].position - run.poses[i].position), 0.001F) << i;
        // A quaternion and its negative are the same rotation, hence the absolute value. The dot
        // product is the cosine of half the angle between them, so 0.9999 allows about 0.028
        // radians, or 1.6 degrees.
        EXPECT_GT(std::abs(glm::dot(back->poses[i].rotation, run.poses[i].rotation)), 0.9999F) << i;
    }
}

TEST_F(GhostFolderTest, RefusesADamagedOrForeignFileAndLosesNothing) {
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> change;
        bool keptAside;  // damaged: moved aside; foreign: left where it is
        const char* line;
    };
    const Case cases[] = {
        {"one byte changed",
         [](std::string s) {
             // Turns Car2 into Car3 and leaves the old checksum line, so the text stays well
             // formed and only the checksum can tell.
             s[s.find("Car2") + 3] = '3';
             return s;
         },
         true, "its checksum does not match"},
        {"cut short", [](const std::string& s) { return s.substr(0, s.size() / 2); }, true, "no checksum line"},
        {"not a ghost",
         [](const std::string&) {
             // The checksum is computed afresh and matches, so the refusal has to come from the
             // kind of the file.
             const std::string body = R"({"kind":"wheelhouse replay","format":1})";
             return body + "\nchecksum " + Fingerprint::of(body) + "\n";
         },
         true, "it is not a ghost of format 1"},
        {"other content",
         [](std::string s) {
             // The searched key with its quotes and colon is 11 characters long, so this lands on
             // the first character of the value, and 16 characters are swapped for 16.
             const auto at = s.find("\"content\":\"") + 11;
             s.replace(at, 16, "0123456789abcdef");
             // The checksum covers the text before the newline that precedes its own line.
             // Recomputing it leaves the content version as the only mismatch.
             const std::string body = s.substr(0, s.rfind("\nchecksum "));
             return body + "\nchecksum " + Fingerprint::of(body) + "\n";
         },
         false, "made with content version 0123456789abcdef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the files set aside by the previous case, which would otherwise be counted again.
        fs::remove_all(save_.path() / "ghosts");
        GhostFolder ghosts = folder();
        ASSERT_TRUE(ghosts.keepIfFaster("career-7", runOf(50)));
        const std::string changed = c.change(readFile(file("career-7")));
        writeFile(file("career-7"), changed);
        // Created after the file was altered and read right after load, so the single line
        // expected belongs to that load.
        LogLines log;
        EXPECT_FALSE(ghosts.load("career-7"));
        const auto lines = log.texts();
        ASSERT_EQ(lines.size(), 1U);
        EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("playing without a ghost"), std::string::npos) << lines[0];
        if (c.keptAside) {
            ASSERT_EQ(asides().size(), 1U);
            EXPECT_EQ(readFile(asides()[0]), changed);
            EXPECT_FALSE(fs::exists(file("career-7")));
        } else {
            EXPECT_TRUE(asides().empty());
            EXPECT_EQ(readFile(file("career-7")), changed);
        }
        // A completed run of this content takes the place of what could not be used, even a slower one.
        EXPECT_TRUE(ghosts.keepIfFaster("career-7", runOf(80)));
        ASSERT_TRUE(ghosts.load("career-7"));
        EXPECT_EQ(asides().size(), c.keptAside ? 1U : 0U);
    }
}

TEST_F(GhostFolderTest, RefusesAGhostOfAnotherMission) {
    GhostFolder ghosts = folder();
    ASSERT_TRUE(ghosts.keepIfFaster("career-2", runOf(50)));
    // The file stays intact with a valid checksum; only its name disagrees with the mission
    // recorded inside.
    fs::rename(file("career-2"), file("career-5"));
    LogLines log;
    EXPECT_FALSE(ghosts.load("career-5"));
    ASSERT_EQ(log.texts().size(), 1U);
    EXPECT_NE(log.texts()[0].find("it is the ghost of career-2"), std::string::npos) << log.texts()[0];
    EXPECT_TRUE(fs::exists(file("career-5")));
}

TEST_F(GhostFolderTest, FollowsNoLinkInTheFolder) {
    GhostFolder ghosts = folder();
    ASSERT_TRUE(ghosts.keepIfFaster("career-1", runOf(50)));
    const fs::path target = save_.path() / "elsewhere.txt";
    writeFile(target, "not the game's");
    fs::remove(file("career-1"));
    fs::create_symlink(target, file("career-1"));
    LogLines log;
    EXPECT_FALSE(ghosts.load("career-1"));
    // Ten steps would beat the earlier 50, so it is the link that causes the refusal. A damaged
    // file gives way to a new run, a link does not.
    EXPECT_FALSE(ghosts.keepIfFaster("career-1", runOf(10)));
    EXPECT_EQ(readFile(target), "not the game's");
    EXPECT_TRUE(fs::is_symlink(file("career-1")));
    EXPECT_EQ(ghosts.count(), 0U) << "a link is not a ghost";
}

TEST_F(GhostFolderTest, ALinkedGhostsFolderIsRefusedNamingItAndItsTargetUntouched) {
    const fs::path elsewhere = save_.path() / "elsewhere";
    // A real ghost behind the link gives load, count and removeAll something to find if they
    // followed it.
    GhostFolder(elsewhere, content_.path()).keepIfFaster("career-1", runOf(50));
    const std::string before = readFile(elsewhere / "career-1.ghost");
    fs::create_directory_symlink(elsewhere, save_.path() / "ghosts");
    GhostFolder ghosts = folder();
    LogLines log;
    EXPECT_FALSE(ghosts.load("career-1"));
    EXPECT_FALSE(ghosts.keepIfFaster("career-2", runOf(10)));
    EXPECT_EQ(ghosts.count(), 0U);
    EXPECT_EQ(ghosts.removeAll(), 0U);
    EXPECT_EQ(readFile(elsewhere / "career-1.ghost"), before);
    EXPECT_FALSE(fs::exists(elsewhere / "career-2.ghost"));
    const std::string refusal =
        (save_.path() / "ghosts").string() + " is a symbolic link; the game does not follow links in its save folder";
    const auto texts = log.texts();
    // Several calls above may log, so one line with the full refusal is enough, wherever it comes.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                            [&](const std::string& t) { return t.find(refusal) != std::string::npos; }));
}

TEST_F(GhostFolderTest, RemovingDeletesEveryGhostAndNothingElse) {
    GhostFolder ghosts = folder();
    EXPECT_EQ(ghosts.removeAll(), 0U) << "no folder yet";
    ASSERT_TRUE(ghosts.keepIfFaster("career-1", runOf(50)));
    ASSERT_TRUE(ghosts.keepIfFaster("flying-4", runOf(50)));
    // This name contains .ghost but does not end in it, so the count stays at 2 with four files in
    // the folder.
    writeFile(save_.path() / "ghosts" / "career-9.ghost.damaged-20260101-000000", "kept aside");
    writeFile(save_.path() / "ghosts" / "notes.txt", "the player's");
    EXPECT_EQ(ghosts.count(), 2U);
    EXPECT_EQ(ghosts.removeAll(), 2U);
    EXPECT_EQ(ghosts.count(), 0U);
    EXPECT_FALSE(ghosts.load("career-1"));
    EXPECT_TRUE(fs::exists(save_.path() / "ghosts" / "career-9.ghost.damaged-20260101-000000"));
    EXPECT_TRUE(fs::exists(save_.path() / "ghosts" / "notes.txt"));
}

}  // namespace
}  // namespace wh::test
