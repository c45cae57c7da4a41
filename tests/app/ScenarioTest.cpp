// The scenario language and its runner.

#include <gtest/gtest.h>

#include <sstream>

#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "engine/store/Store.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "support/Recorder.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

// The script has six physical lines. The comment and the blank line yield nothing, three commands
// are kept, and the line with the open quote goes to the errors instead of to the lines.
TEST(ScenarioScriptTest, SplitsWordsQuotesAndComments) {
    const auto script = parseScenario(
        "# a comment\n"
        "\n"
        "click /Canvas/Menu/Play   # trailing comment\n"
        "expect-text /Title \"Level \\\"1\\\" done\"\n"
        "say \"#not a comment\" end\n"
        "expect-text /X \"open\n");
    ASSERT_EQ(script.lines.size(), 3U);
    EXPECT_EQ(script.lines[0].number, 3);
    EXPECT_EQ(script.lines[0].words, (std::vector<std::string>{"click", "/Canvas/Menu/Play"}));
    EXPECT_EQ(script.lines[1].words, (std::vector<std::string>{"expect-text", "/Title", "Level \"1\" done"}));
    // A # inside double quotes is plain text. The quotes group words and are dropped from the
    // result, so the quoted part becomes one word with its spaces.
    EXPECT_EQ(script.lines[2].words, (std::vector<std::string>{"say", "#not a comment", "end"}));
    ASSERT_EQ(script.errors.size(), 1U);
    EXPECT_EQ(script.errors[0], "line 6: a double quote is not closed");
}

class ScenarioRunnerTest : public ::testing::Test {
protected:
    // Recorder must be registered before the scene loads, because the scene names it as a
    // component type. Its log and filter are reached through static functions and outlive a
    // fixture, so they are set afresh for each test. A click on Go calls Recorder.Note on Target,
    // whose label "t" becomes the prefix of the log entry.
    void SetUp() override {
        Registry::global().add<Recorder>();
        Recorder::log().clear();
        Recorder::only() = {"clicked", "tick"};
        t.writeScene("Ui", R"({"objects": [{"name": "Canvas", "children": [
            {"name": "Title", "components": [{"type": "Label", "text": "Hello world"}]},
            {"name": "Bar", "components": [{"type": "Image", "fillAmount": 0.25}]},
            {"name": "Target", "components": [{"type": "Recorder", "label": "t"}]},
            {"name": "Volume", "components": [{"type": "Slider", "value": 1}]},
            {"name": "Go", "components": [{"type": "Button", "onClick": [
                {"target": "/Canvas/Target", "call": "Recorder.Note", "arg": "clicked"}]}]}]}]})");
        t.loadScene("Ui");
    }
    // Returns the number of failed lines. The runner is new for each call, while the engine and
    // the output stream belong to the fixture, so scene, store and text carry over from one call
    // to the next within a test.
    int run(const std::string& text) {
        ScenarioRunner runner(t.engine(), t.ads(), out);
        return runner.run(parseScenario(text));
    }
    TestEngine t;
    std::ostringstream out;
};

// Only expectations count as passed: of these 16 lines nine are expect commands, hence "9 passed".
// The other seven act on the scene or the store and would show up in the total only if they
// failed.
TEST_F(ScenarioRunnerTest, PassingExpectationsAndClosingLine) {
    const int failed =
        run("expect-text /Canvas/Title \"Hello world\"\n"
            "expect-fill /Canvas/Bar 0.25\n"
            "click /Canvas/Go\n"
            "call /Canvas/Target Tick\n"
            "set-int coins 40\n"
            "expect-int coins 40\n"
            "set-string sound off\n"
            "expect-string sound off\n"
            "expect-absent gems\n"
            "expect-field Recorder.label t\n"
            "set Recorder.label renamed\n"
            "expect-field Recorder.label renamed\n"
            "slide /Canvas/Volume 2\n"
            "expect-active /Canvas/Title true\n"
            "expect-scene Ui\n"
            "wait 0.5\n");
    EXPECT_EQ(failed, 0) << out.str();
    EXPECT_NE(out.str().find("9 passed, 0 failed"), std::string::npos) << out.str();
    // Both entries were written before the script renamed the label, so they keep the prefix "t".
    // The exact comparison also proves that nothing else was logged.
    EXPECT_EQ(Recorder::log(), (std::vector<std::string>{"t:clicked", "t:tick"}));
    EXPECT_EQ(t.scenes().findByPath("/Canvas/Volume")->find<Slider>()->value(), 2.0F);
}

TEST_F(ScenarioRunnerTest, FailuresSayWhatWasExpectedAndFound) {
    const int failed =
        run("expect-text /Canvas/Title \"Goodbye\"\n"
            "expect-int coins 5\n"
            "click /Canvas/Missing\n"
            "fly away\n");
    EXPECT_EQ(failed, 4);
    const std::string text = out.str();
    EXPECT_NE(text.find("line 1: expect-text /Canvas/Title \"Goodbye\""), std::string::npos) << text;
    EXPECT_NE(text.find("expected \"Goodbye\", found \"Hello world\""), std::string::npos) << text;
    // A key that was never stored is reported as missing, not as the number 0.
    EXPECT_NE(text.find("expected coins = 5, found no such key"), std::string::npos) << text;
    EXPECT_NE(text.find("no object at /Canvas/Missing"), std::string::npos) << text;
    EXPECT_NE(text.find("unknown command \"fly\""), std::string::npos) << text;
    EXPECT_NE(text.find("0 passed, 4 failed"), std::string::npos) << text;
}

TEST_F(ScenarioRunnerTest, SetWritesAColourOrVectorAsItsNumbersAndRefusesAnyOtherCount) {
    const int failed =
        run("set Image.color \"1 0.5 0 1\"\n"
            "expect-field Image.color \"1 0.5 0 1\"\n"
            "set Image.color \"1 0.5\"\n"
            "set Image.color \"1 0.5 0 1 9\"\n"
            "expect-field Image.color \"1 0.5 0 1\"\n");
    EXPECT_EQ(failed, 2) << out.str();
    // The report repeats the script line with its quotes, then gives the reason on a line of its
    // own, indented by four spaces.
    EXPECT_NE(out.str().find("line 3: set Image.color \"1 0.5\"\n    expected four numbers, R G B A"),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("line 4:"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("2 passed, 2 failed"), std::string::npos) << "a refused value changes nothing";
}

// Counts the triggerStay calls it gets and keeps the tag of the last collider, so the test can
// tell both how long something stayed in the volume and what it was. kTypeName must match the
// "type" written in the scene.
class StayCounter : public Component {
public:
    static constexpr const char* kTypeName = "StayCounter";
    int stays = 0;
    std::string lastTag;
    template <class V>
    void fields(V& v) {
        v("stays", stays);
    }
    void triggerStay(Collider& other) override {
        ++stays;
        lastTag = other.object().tag();
    }
};

// StayCounter is registered before the load for the same reason as Recorder in SetUp. The first
// word after probe is the tag the probe carries, the second the object it is put at, the third the
// seconds it stays.
TEST_F(ScenarioRunnerTest, ProbeStaysInATriggerVolumeForItsTime) {
    Registry::global().add<StayCounter>();
    t.writeScene("Zone", R"({"objects": [{"name": "Zone", "position": [0, 1, 0], "components": [
        {"type": "Collider", "shape": "Box", "size": [4, 2, 4], "isTrigger": true}, {"type": "StayCounter"}]}]})");
    ASSERT_TRUE(t.loadScene("Zone"));
    const int failed = run("probe Water /Zone 1\nexpect-absent nothing\n");
    EXPECT_EQ(failed, 0) << out.str();
    auto* counter = t.scenes().find("Zone")->find<StayCounter>();
    // One second at 0.02 s a step is 50 steps. The margin of 3 accepts 47 to 53, since the steps
    // at either end may or may not count.
    EXPECT_NEAR(counter->stays, 50, 3);  // one per physics step of 0.02 s
    EXPECT_EQ(counter->lastTag, "Water");
    // The probe is an object in the scene only while its command runs. One left behind would go on
    // touching triggers in later lines.
    EXPECT_EQ(t.scenes().find("ScenarioProbe"), nullptr);
}

// The result must be exactly one failure, so one hold line is accepted and the other is answered
// with the usage text.
TEST_F(ScenarioRunnerTest, HoldPressesAControlForItsTime) {
    const int failed = run("hold fly 1\nhold horn 0.1\n");
    EXPECT_EQ(failed, 1) << out.str();
    EXPECT_NE(out.str().find("hold CONTROL SECONDS"), std::string::npos);
}

}  // namespace
}  // namespace wh::test
