// Templates built once and copied for each use: every field comes across,
// and references and event bindings point into the copy, never back into
// the kept original or another copy.

#include <gtest/gtest.h>

#include "engine/scenefile/FieldWriter.h"
#include "engine/scenefile/SceneBuilder.h"
#include "platform/ui.h"
#include "support/Files.h"
#include "support/Recorder.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

// A field of every kind the visitor knows.
class Sample : public Component {
public:
    static constexpr const char* kTypeName = "Sample";
    // A structure with its own fields(), so that lists of nested values are covered as well as
    // plain members.
    struct Stop {
        Vec3 at{0.0F};
        std::string label;
        template <class V>
        void fields(V& v) {
            v("at", at);
            v("label", label);
        }
    };
    // The defaults here and below differ from the values in kSample, so a field that a copy missed
    // shows up as a difference.
    bool flag = false;
    int count = 0;
    float speed = 0.0F;
    std::string text;
    Vec2 size{0.0F};
    Color tint{0.0F, 0.0F, 0.0F, 0.0F};
    TemplateRef spawns;
    AudioClip sound;
    ImageFill fill = ImageFill::Horizontal;
    std::vector<Stop> stops;
    // Both handles are authored with the path "/Sample/Bell", but this one resolves to the object
    // and the next to the Recorder on it.
    Handle<SceneObject> target;
    Handle<Recorder> bell;
    Event onRing;

    // A member is visited only if it is listed here. A new one needs a line here and a value in
    // kSample that differs from its default, or the comparison cannot notice its loss.
    template <class V>
    void fields(V& v) {
        v("flag", flag);
        v("count", count);
        v("speed", speed);
        v("text", text);
        v("size", size);
        v("tint", tint);
        v("spawns", spawns);
        v("sound", sound);
        v("fill", fill);
        v("stops", stops);
        v("target", target);
        v("bell", bell);
        v("onRing", onRing);
    }
};

// Bell is inactive, scaled and rotated so that the state of a child object is tested too, not only
// the component fields.
constexpr const char* kSample = R"({"name": "Sample", "tag": "Kit",
    "components": [{"type": "Sample", "flag": true, "count": 7, "speed": 2.5, "text": "hello", "size": [3, 4],
        "tint": [0.1, 0.2, 0.3, 0.4], "spawns": "Sample", "sound": "horn", "fill": "Radial",
        "stops": [{"at": [1, 0, 2], "label": "a"}, {"at": [5, 0, 6], "label": "b"}],
        "target": "/Sample/Bell", "bell": "/Sample/Bell",
        "onRing": [{"target": "/Sample/Bell", "call": "Recorder.Tick"}]}],
    "children": [{"name": "Bell", "active": false, "scale": [2, 2, 2], "rotation": [0, 33, 0],
                  "components": [{"type": "Recorder", "label": "bell"}]}]})";

class TemplateCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        Registry::global().add<Recorder>();
        Registry::global().add<Sample>();
        Recorder::log().clear();
        Recorder::only() = {"tick"};
        t.writeTemplate("Sample", kSample);
        writeFile(t.contentDir() / "sounds" / "horn.ogg", "");  // only looked for, never played
    }
    // Each copy gets a parent of its own, which puts its bell at a path such as /A/Sample/Bell.
    // The authored "/Sample/Bell" therefore does not name it from the scene root, and the
    // references must be tied to the copy itself.
    SceneObject& spawnUnder(const std::string& parent) {
        SceneObject* s = t.scenes().spawn(TemplateRef{"Sample"}, Vec3(0.0F), identityRotation(), &t.object(parent));
        EXPECT_NE(s, nullptr);
        return *s;
    }
    TestEngine t;
};

// The fields as the state dump writes them, less those that name objects by path.
nlohmann::json valueFields(Component& c) {
    nlohmann::json j = writeFields(c);
    // These hold paths, which differ between the original and copies under other parents even when
    // each is right. The test checks them by address instead.
    for (const char* byPath : {"target", "bell", "onRing"}) j.erase(byPath);
    return j;
}

TEST_F(TemplateCopyTest, CopiesCarryEveryFieldAndPointIntoThemselves) {
    std::string error;
    auto file = ParsedFile::fromText(kSample, "content/templates/Sample.json", error);
    ASSERT_TRUE(file) << error;
    TemplateShelf shelf;
    // Builds the same text directly, as the standard that spawned copies are measured against. The
    // callback returns an empty pointer, so nothing but the parsed text goes into it.
    SceneBuilder builder(
        t.engine(), t.contentDir(), t.engine().materials(),
        [](const std::string&, std::string&) { return std::shared_ptr<ParsedFile>(); }, shelf);
    BuildResult fresh = builder.buildTemplate(*file);
    ASSERT_TRUE(fresh.ok() && !fresh.roots.empty());
    SceneObject& built = *fresh.roots.front();

    SceneObject& a = spawnUnder("A");
    SceneObject& b = spawnUnder("B");
    // Both copies exist before either is checked, so a reference that leads into the other copy
    // would be caught.
    for (SceneObject* copy : {&a, &b}) {
        SCOPED_TRACE(copy->path());
        EXPECT_EQ(valueFields(*copy->find<Sample>()), valueFields(*built.find<Sample>()));
        EXPECT_EQ(copy->tag(), "Kit");
        SceneObject* bell = copy->child(0);
        ASSERT_NE(bell, nullptr);
        // Compared with the built object rather than with numbers, because the file gives three
        // angles and not the stored rotation.
        EXPECT_EQ(bell->transform().localRotation(), built.child(0)->transform().localRotation());
        EXPECT_FALSE(bell->ownActive());
        EXPECT_EQ(bell->transform().localScale(), Vec3(2.0F));
        auto& sample = *copy->find<Sample>();
        EXPECT_EQ(sample.target.get(), bell);
        EXPECT_EQ(sample.bell.get(), bell->find<Recorder>());
        sample.onRing.fire();
        // Exactly one tick on each copy's own bell: had one copy's event reached the other's bell,
        // the counts would not match. Bell is inactive here, and the operation still runs.
        EXPECT_EQ(bell->find<Recorder>()->ticks, 1);
    }
}

TEST_F(TemplateCopyTest, AChangedCopyLeavesTheNextCopyAsAuthored) {
    // The first copy is changed before the second is spawned; in the other order, data shared with
    // the kept original could go unnoticed.
    auto& first = *spawnUnder("A").find<Sample>();
    first.text = "changed";
    first.stops.clear();
    first.onRing.bindings.clear();
    first.tint = Color{1.0F, 1.0F, 1.0F, 1.0F};
    auto& next = *spawnUnder("B").find<Sample>();
    EXPECT_EQ(next.text, "hello");
    ASSERT_EQ(next.stops.size(), 2U);
    EXPECT_EQ(next.stops[1].label, "b");
    EXPECT_EQ(next.onRing.bindings.size(), 1U);
    // The authored alpha is 0.4, while the changed copy has 1.0.
    EXPECT_FLOAT_EQ(next.tint.a, 0.4F);
}

TEST_F(TemplateCopyTest, ABrokenTemplateIsRefusedAtEveryUse) {
    t.writeTemplate("Broken", R"({"name": "Broken", "components": [{"type": "Sample", "count": "many"}]})");
    // The second pass matters because templates are kept after their first use: a failed build
    // must not leave something behind that a later spawn would accept.
    for (int use = 0; use < 2; ++use) {
        EXPECT_EQ(t.scenes().spawn(TemplateRef{"Broken"}, Vec3(0.0F), identityRotation()), nullptr) << use;
    }
}

}  // namespace
}  // namespace wh::test
