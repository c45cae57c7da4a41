// Scene loading (at once and in the background) and strict scene files.

#include <gtest/gtest.h>

#include "engine/runtime/ContentCheck.h"
#include "engine/runtime/StateDump.h"
#include "engine/store/Store.h"
#include "platform/ui.h"
#include "support/Recorder.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

// Drives scene changes through a TestEngine and checks which scene is active, which objects remain
// and what Recorder logged. SetUp registers Recorder and writes two scenes of one object, so each
// fixture test starts from the same files with an empty log. The parameterised suite at the end
// loads a good scene, then a faulty one, and checks both that the load is refused and that
// checkContent reports the fault. Recorder's log and filter are static state shared between tests,
// which is why they are set again each time.
class SceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        Registry::global().add<Recorder>();
        Recorder::log().clear();
        // The filter takes bare event names, while log entries carry the label in front, as in
        // "one:created".
        Recorder::only() = {"created", "destroyed"};
        t.writeScene("One",
                     R"({"objects": [{"name": "First", "components": [{"type": "Recorder", "label": "one"}]}]})");
        t.writeScene("Two",
                     R"({"objects": [{"name": "Second", "components": [{"type": "Recorder", "label": "two"}]}]})");
    }
    TestEngine t;
};

TEST_F(SceneLoadTest, BackgroundLoadHoldsAtNineTenthsUntilAllowed) {
    ASSERT_TRUE(t.loadScene("One"));
    auto load = t.scenes().loadSceneAsync("Two");
    load->setAllowActivation(false);
    float last = 0.0F;
    for (int i = 0; i < 10; ++i) {
        t.frame();
        EXPECT_GE(load->progress(), last);  // progress never goes back
        last = load->progress();
    }
    EXPECT_FLOAT_EQ(load->progress(), 0.9F);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(t.scenes().activeSceneName(), "One");
    EXPECT_EQ(t.scenes().loadSceneAsync("Two"), load);  // a pending load is shared
    load->setAllowActivation(true);
    // A single frame completes the load, because it was already waiting at 0.9 for permission.
    t.frame();
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0F);
    EXPECT_EQ(t.scenes().activeSceneName(), "Two");
    // The exact list fixes the order: the old object goes before the new one is created. It also
    // shows that asking for Two twice built it once.
    EXPECT_EQ(Recorder::log(), (std::vector<std::string>{"one:created", "one:destroyed", "two:created"}));
}

TEST_F(SceneLoadTest, UnknownSceneIsRefusedAndCurrentStays) {
    ASSERT_TRUE(t.loadScene("One"));
    auto load = t.scenes().loadSceneAsync("Nowhere");
    // A refused load is done at once, with no frame run, so code that waits on isDone() does not
    // wait for ever.
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(load->failed());
    t.scenes().loadScene("Nowhere");
    // Seen from the scenes folder this path leads to the real file of scene One, so a missing file
    // cannot be the reason for the refusal.
    t.scenes().loadScene("../scenes/One");
    // Several frames give a wrongly accepted request time to take effect before the checks.
    t.frames(3);
    EXPECT_EQ(t.scenes().activeSceneName(), "One");
    EXPECT_NE(t.scenes().find("First"), nullptr);
}

TEST_F(SceneLoadTest, ObjectsMarkedToSurviveOutliveTheLoad) {
    ASSERT_TRUE(t.loadScene("One"));
    auto& keeper = t.object("Keeper");
    auto& child = t.object("Part", &keeper);
    // Only the parent is marked; Part has to survive as its child.
    t.scenes().keepAcrossLoads(keeper);
    t.scenes().loadScene("Two");
    t.frame();
    EXPECT_EQ(t.scenes().activeSceneName(), "Two");
    EXPECT_EQ(t.scenes().find("First"), nullptr);
    // Comparing addresses shows that this is the same object, not one rebuilt under the same name.
    EXPECT_EQ(t.scenes().find("Keeper"), &keeper);
    EXPECT_EQ(t.scenes().findByPath("/Keeper/Part"), &child);
}

TEST_F(SceneLoadTest, StateDumpShowsObjectsFieldsAndStore) {
    t.writeScene("Ui", R"({"objects": [{"name": "Canvas", "children": [
        {"name": "Title", "components": [{"type": "Label", "text": "Hello"}]},
        {"name": "Bar", "active": false, "components": [{"type": "Image", "fillAmount": 0.5}]}]}]})");
    ASSERT_TRUE(t.loadScene("Ui"));
    t.store().setInt("coins", 7);
    const auto state = dumpState(t.engine());
    EXPECT_EQ(state["scene"], "Ui");
    EXPECT_EQ(state["store"]["coins"], 7);
    // The checks in the loop run only for objects that are found, so without these flags a dump
    // lacking Title or Bar would pass.
    bool sawTitle = false;
    bool sawBar = false;
    for (const auto& o : state["objects"]) {
        if (o["path"] == "/Canvas/Title") {
            sawTitle = true;
            EXPECT_EQ(o["components"]["Label"]["text"], "Hello");
        }
        // Bar is authored inactive, so this also shows that the dump includes inactive objects.
        if (o["path"] == "/Canvas/Bar") {
            sawBar = true;
            EXPECT_EQ(o["active"], false);
            EXPECT_FLOAT_EQ(o["components"]["Image"]["fillAmount"].get<float>(), 0.5F);
        }
    }
    EXPECT_TRUE(sawTitle && sawBar);
}

TEST_F(SceneLoadTest, AuthoredEventsCallOperationsWithTheirArguments) {
    t.writeScene("Buttons", R"({"objects": [
        {"name": "Target", "components": [{"type": "Recorder", "label": "t"}]},
        {"name": "Go", "components": [{"type": "Button", "onClick": [
            {"target": "/Target", "call": "Recorder.Note", "arg": "clicked"},
            {"target": "/Target", "call": "Recorder.Tick"}]}]}]})");
    ASSERT_TRUE(t.loadScene("Buttons"));
    Recorder::only() = {"clicked", "tick"};
    // Loading logged the creation of Target under the filter from SetUp. Clearing here leaves only
    // what the clicks add.
    Recorder::log().clear();
    auto* button = t.scenes().find("Go")->find<Button>();
    button->click();
    // Bindings run in authored order, and the first entry is the "arg" text itself, passed through
    // Recorder.Note.
    EXPECT_EQ(Recorder::log(), (std::vector<std::string>{"t:clicked", "t:tick"}));
    button->interactable = false;
    button->click();
    // Still the two entries of the first click: a button that is not interactable fires no
    // bindings.
    EXPECT_EQ(Recorder::log().size(), 2U);
}

// One faulty scene: json becomes the whole of scenes/Bad.json, and message must occur somewhere in
// the reported errors.
struct BadScene {
    // Also the source of the test's name, so it must stay unique after spaces turn into
    // underscores.
    const char* what;
    const char* json;
    const char* message;  // a part of the error line
};

class SceneFileErrorTest : public ::testing::TestWithParam<BadScene> {};

TEST_P(SceneFileErrorTest, NamesFileObjectAndFieldAndDoesNotLoad) {
    TestEngine t;
    // SceneLoadTest's SetUp does not run for this suite, and some cases use Recorder, so it is
    // registered here.
    Registry::global().add<Recorder>();
    t.writeScene("Good", R"({"objects": [{"name": "Stay"}]})");
    // A scene must be active first, or there would be nothing to show that a refused load leaves
    // the current one alone.
    ASSERT_TRUE(t.loadScene("Good"));
    t.writeScene("Bad", GetParam().json);
    EXPECT_FALSE(t.loadScene("Bad"));
    EXPECT_EQ(t.scenes().activeSceneName(), "Good");
    const auto errors = checkContent(t.engine());
    // This has to be an ASSERT, since the failure text below reads errors.front(), which is
    // undefined on an empty list.
    ASSERT_FALSE(errors.empty());
    bool found = false;
    // One matching line is enough; further errors do not fail the case.
    for (const auto& e : errors) found = found || e.find(GetParam().message) != std::string::npos;
    EXPECT_TRUE(found) << "errors: " << errors.front();
}

// The expected lines run from file to object path to field, so "/A: Button.onClick[0]" is the
// first binding of the button on object A. The dangling path and wrong argument cases match only
// the end of their line.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFileErrorTest,
    ::testing::Values(
        BadScene{"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                 "content/scenes/Bad.json: /A: unknown component type \"Nope\""},
        BadScene{"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Label", "txet": "x"}]}]})",
                 "content/scenes/Bad.json: /A: Label.txet: unknown field"},
        BadScene{
            "wrong value type",
            R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Label", "fontSize": "big"}]}]}]})",
            "content/scenes/Bad.json: /A/B: Label.fontSize: expected a 32-bit integer, found a string"},
        BadScene{
            "unknown operation",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}, {"type": "Button", "onClick": [{"target": "/A", "call": "Recorder.Fly"}]}]}]})",
            "content/scenes/Bad.json: /A: Button.onClick[0]: Recorder has no operation \"Fly\""},
        BadScene{
            "dangling path",
            R"({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": [{"target": "/Gone", "call": "Button.click"}]}]}]})",
            "the path \"/Gone\" names no object in this file"},
        BadScene{
            "wrong argument",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}, {"type": "Button", "onClick": [{"target": "/A", "call": "Recorder.Note", "arg": 3}]}]}]})",
            "Recorder.Note takes an \"arg\" of kind string"},
        // A key written twice would otherwise hide one of its values.
        BadScene{"field given twice",
                 R"({"objects": [{"name": "A", "components": [{"type": "Label", "text": "x", "text": "y"}]}]})",
                 "content/scenes/Bad.json: /A: Label.text: given twice"},
        BadScene{"object key given twice", R"({"objects": [{"name": "A", "tag": "x", "tag": "y"}]})",
                 "content/scenes/Bad.json: /A: the key \"tag\" is given twice"},
        BadScene{"not json", R"({"objects": [)", "content/scenes/Bad.json: not valid JSON"},
        // Found by the fuzzer: a number too large for a double.
        BadScene{"number overflow", R"({"objects": [{"name": "A", "position": [155E5551, 0, 0]}]})",
                 "content/scenes/Bad.json: not valid JSON"}),
    [](const auto& tc) {
        // GoogleTest allows only letters, digits and underscores in a name, so "unknown type"
        // becomes "unknown_type".
        std::string n = tc.param.what;
        // The cast matters because std::isalnum is undefined for negative values, which a plain
        // char can hold.
        for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return n;
    });

}  // namespace
}  // namespace wh::test
