// content/config.json: read once, its settings served by "a.b" key and its
// sections whole; a bad file is one clear line and no settings.

#include <gtest/gtest.h>

#include "engine/scenefile/ContentConfig.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

TEST(ContentConfig, SettingsByKeyAndSectionsWholeOrAClearError) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file
        const char* error;
        std::size_t settings;
    };
    const Case cases[] = {
        {"no file", nullptr, "", 0},
        {"settings", R"({"storePage": "page", "ads": {"fill": 1, "latency": 0.5}})", "", 3},
        {"not JSON", R"({"storePage": )", "content/config.json: not valid JSON", 0},
        {"not an object", R"(["storePage"])", "content/config.json: expected an object of settings", 0},
    };
    for (const Case& c : cases) {
        TestEngine t;
        if (c.text != nullptr) t.writeFile("config.json", c.text);
        std::string error;
        const ContentConfig config = ContentConfig::read(t.contentDir(), error);
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << c.name;
        EXPECT_EQ(config.flattened().size(), c.settings) << c.name;
        EXPECT_EQ(config.section("ads") != nullptr, c.settings > 0) << c.name;
    }
    TestEngine t;
    t.writeFile("config.json", R"({"storePage": "page", "ads": {"fill": 1, "latency": 0.5}})");
    std::string error;
    const ContentConfig config = ContentConfig::read(t.contentDir(), error);
    const auto settings = config.flattened();
    EXPECT_EQ(settings.at("storePage"), "page");
    EXPECT_EQ(settings.at("ads.latency"), "0.5");
    EXPECT_EQ(config.section("ads")->at("fill"), 1);
    EXPECT_EQ(config.section("adUnits"), nullptr);
}

// The engine serves the settings it was started with (the run reads the file once).
TEST(ContentConfig, TheEngineServesTheSettingsOfItsStart) {
    TestEngineOptions o;
    o.realContent = true;
    TestEngine t(o);
    std::string error;
    const auto settings = ContentConfig::read(t.contentDir(), error).flattened();
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_FALSE(settings.empty());
    for (const auto& [key, value] : settings) EXPECT_EQ(t.runtime().os().config(key, "missing"), value) << key;
}

}  // namespace
}  // namespace wh::test
