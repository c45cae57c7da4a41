// The local consent service: asked once, stored in the save folder.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/sdk/LocalConsent.h"
#include "engine/sdk/TempFolder.h"

namespace wh {
namespace {

// Exercises LocalConsent through its whole cycle: ask what is known, show a form, answer it, then
// build a second service on the same folder to see what was stored. With the second constructor
// argument true an undecided service offers a form and holds callers until the answer; with false
// it calls them back at once and stays undecided. The remaining tests put a link, unusable JSON or
// an unwritable path where the answer would be stored.
struct Info {
    bool canRequestAds = false;
    bool formAvailable = false;
};

// Turns the callback into a return value. The callback writes to a local, so it has to run before
// requestInfo returns; if it did not, the expectation fails and both flags read false.
Info info(LocalConsent& consent) {
    std::optional<Info> got;
    consent.requestInfo([&](bool canRequestAds, bool formAvailable) { got = Info{canRequestAds, formAvailable}; });
    EXPECT_TRUE(got);  // answered at once
    return got.value_or(Info{});
}

class ConsentTest : public ::testing::Test {
protected:
    test::TempFolder folder;
};

TEST_F(ConsentTest, AskedOnceThenRemembered) {
    {
        // The inner scope ends this service before the next one starts, so what the later one
        // knows can only come from the folder.
        LocalConsent consent(folder.path(), true);
        const Info first = info(consent);
        EXPECT_FALSE(first.canRequestAds);
        EXPECT_TRUE(first.formAvailable);

        int done = 0;
        consent.showFormIfRequired([&] { ++done; });
        EXPECT_TRUE(consent.pendingForm());
        EXPECT_EQ(done, 0);  // waits for the player
        EXPECT_TRUE(consent.answer(true));
        EXPECT_FALSE(consent.pendingForm());
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(consent.answer(false));  // no second answer
        // Decision is an optional, and an empty one equals neither true nor false, so this also
        // proves that an answer exists.
        EXPECT_EQ(consent.decision(), true);
        EXPECT_TRUE(info(consent).canRequestAds);
        EXPECT_FALSE(info(consent).formAvailable);
    }
    LocalConsent later(folder.path(), true);
    const Info next = info(later);
    EXPECT_TRUE(next.canRequestAds);
    EXPECT_FALSE(next.formAvailable);
    int done = 0;
    later.showFormIfRequired([&] { ++done; });
    // With an answer stored there is nothing to wait for, so the callback runs inside the call.
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(later.pendingForm());

    struct stat st {};
    ASSERT_EQ(::stat((folder.path() / "consent.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600U);
}

TEST_F(ConsentTest, DeclineIsStoredToo) {
    {
        LocalConsent consent(folder.path(), true);
        consent.showFormIfRequired([] {});
        consent.answer(false);
    }
    LocalConsent later(folder.path(), true);
    const Info next = info(later);
    EXPECT_FALSE(next.canRequestAds);
    // This flag tells a refusal from no answer yet: both give canRequestAds false, but an
    // undecided service built with true would still offer the form.
    EXPECT_FALSE(next.formAvailable);
    int done = 0;
    later.showFormIfRequired([&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(later.decision(), false);  // auto-accept does not overrule a stored answer
}

TEST_F(ConsentTest, WithoutAFormNothingIsDecidedUntilThePlayerAnswers) {
    LocalConsent consent(folder.path(), false);
    const Info first = info(consent);
    EXPECT_FALSE(first.canRequestAds);
    EXPECT_FALSE(first.formAvailable) << "nobody can answer a form";
    int done = 0;
    consent.showFormIfRequired([&] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(consent.pendingForm());
    EXPECT_EQ(consent.decision(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "consent.json"));

    // Unlike answer, decide needs no pending form, and the next service shows that the result is
    // stored too.
    consent.decide(false);  // a scenario answering for the player
    EXPECT_EQ(consent.decision(), false);
    LocalConsent later(folder.path(), false);
    EXPECT_EQ(later.decision(), false);
}

TEST_F(ConsentTest, AFileThatCannotBeOpenedIsLeftAloneNotMovedAside) {
    const auto file = folder.path() / "consent.json";
    std::ofstream(folder.path() / "elsewhere.json") << R"({"accepted": true})";
    // The target holds a valid acceptance, so following the link would show up as a decision of
    // true.
    std::filesystem::create_symlink(folder.path() / "elsewhere.json", file);
    {
        LocalConsent consent(folder.path(), true);
        EXPECT_EQ(consent.decision(), std::nullopt) << "a link is not followed";
        consent.showFormIfRequired([] {});
        consent.answer(false);
    }
    EXPECT_EQ(std::filesystem::file_size(folder.path() / "elsewhere.json"), 18u) << "the target is untouched";
    EXPECT_FALSE(std::filesystem::is_symlink(file)) << "the answer replaced the link, not its target";
    // The link's target still says true, so false can only come from the new regular file.
    EXPECT_EQ(LocalConsent(folder.path(), true).decision(), false);
}

TEST_F(ConsentTest, EveryWaitingCallerIsAnswered) {
    LocalConsent consent(folder.path(), true);
    int done = 0;
    consent.showFormIfRequired([&] { ++done; });
    // Different increments show who was called: 11 is one call of each, while 1 or 10 would mean
    // that one caller was dropped.
    consent.showFormIfRequired([&] { done += 10; });
    EXPECT_EQ(done, 0);
    consent.answer(true);
    EXPECT_EQ(done, 11);
}

TEST_F(ConsentTest, UnreadableFileIsMovedAsideAndTheFormShownAgain) {
    struct Case {
        const char* name;
        const char* text;
    };
    // The first text does not parse; the other three are valid JSON without a boolean under
    // "accepted".
    const Case cases[] = {{"not json", "{accepted: yes"},
                          {"wrong type", R"({"accepted": "yes"})"},
                          {"missing key", R"({"other": true})"},
                          {"not an object", "[true]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case keeps the count of moved files at one.
        test::TempFolder dir;
        std::ofstream(dir.path() / "consent.json") << c.text;
        LocalConsent consent(dir.path(), true);
        // An optional holding false still converts to true, so this passes only when nothing is
        // decided.
        EXPECT_FALSE(consent.decision());
        EXPECT_TRUE(info(consent).formAvailable);

        int aside = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            if (name.rfind("consent.json.unreadable-", 0) == 0) {
                ++aside;
                std::ifstream in(entry.path());
                std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                EXPECT_EQ(kept, c.text);  // nothing lost
            }
        }
        EXPECT_EQ(aside, 1);
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "consent.json"));
    }
}

TEST_F(ConsentTest, UnwritableFolderHoldsTheDecisionForThisRun) {
    std::ofstream(folder.path() / "plain-file") << "x";
    LocalConsent consent(folder.path() / "plain-file" / "save", true);
    consent.showFormIfRequired([] {});
    // The answer is accepted although the path runs through a plain file and no folder can be made
    // there.
    EXPECT_TRUE(consent.answer(true));
    EXPECT_EQ(consent.decision(), true);
    int done = 0;
    consent.showFormIfRequired([&] { ++done; });
    EXPECT_EQ(done, 1);  // not asked again in this run
}

}  // namespace
}  // namespace wh
