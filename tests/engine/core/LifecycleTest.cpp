// The object tree and the component lifecycle.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "support/Recorder.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

// Checks how objects and components live through frames: the order of callbacks, activation,
// deferred destruction, spawning, handles, and the cached poses, live flags and look-up lists.
// Most tests build a small tree through a fresh engine, change it, step some frames and compare
// what the Recorder components logged with an exact list. The log and its filter are shared by all
// Recorders through static functions, so they are emptied before each test; with an empty filter
// every kind of callback these tests expect is logged. For cached data, helper functions work out
// the answer again by walking the tree, and the two must agree after each change.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Registry::global().add<Recorder>();  // templates name it
        Recorder::log().clear();
        Recorder::only().clear();
    }
    TestEngine t;
};

TEST_F(LifecycleTest, CallbacksComeInContractOrder) {
    auto& o = t.object("A");
    o.addComponent<Recorder>();
    t.frame();
    o.setActive(false);
    // The object is already off when it is destroyed, so the log holds one deactivation, and the
    // second frame adds the destruction but no further update.
    t.scenes().destroy(o);
    t.frame();
    const std::vector<std::string> expected = {"r:created",     "r:activated",   "r:firstFrame", "r:update",
                                               "r:afterUpdate", "r:deactivated", "r:destroyed"};
    EXPECT_EQ(Recorder::log(), expected);
}

// The player's input reaches only components that have started: what was
// there before the frame has its first frame before the input, and what the
// input switched on has its first frame before its update that same frame.
TEST_F(LifecycleTest, FirstFramesComeBeforeTheInputAndForWhatItSwitchedOn) {
    // The filter names callbacks without their label; the log lines carry it in front, as in
    // "screen:update".
    Recorder::only() = {"firstFrame", "update"};
    t.object("Screen").addComponent<Recorder>().label = "screen";
    SceneObject& panel = t.object("Panel");
    panel.addComponent<Recorder>().label = "panel";
    // Switched off before any frame has run, so the panel has been created and activated but has
    // not had its first frame. That is still owed when the input switches it on.
    panel.setActive(false);
    t.engine().setReplayInput([&] {
        Recorder::log().push_back("input");
        panel.setActive(true);
    });
    t.frame();
    // The callback refers to a local of this test, while the engine is a fixture member that
    // outlives the test body, so it is taken out again before the end.
    t.engine().setReplayInput({});
    EXPECT_EQ(Recorder::log(), (std::vector<std::string>{"screen:firstFrame", "input", "panel:firstFrame",
                                                         "screen:update", "panel:update"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsNoCallbacksUntilActivated) {
    auto& parent = t.object("Parent");
    parent.setActive(false);
    // Made under a parent that is off, the child is not live although its own flag is on. Even its
    // creation callback is held back.
    auto& child = t.object("Child", &parent);
    child.addComponent<Recorder>();
    t.frames(2);
    EXPECT_TRUE(Recorder::log().empty());
    parent.setActive(true);
    // No frame lies between the activation and this check: both callbacks must come from inside
    // setActive.
    EXPECT_EQ(Recorder::log(), (std::vector<std::string>{"r:created", "r:activated"}));
    t.frame();
    EXPECT_EQ(Recorder::log().back(), "r:afterUpdate");
}

TEST_F(LifecycleTest, ReactivationActivatesAgainButCreatesOnce) {
    // With the frame callbacks filtered out, the list shows that adding a component to a live
    // object creates and activates it on the spot, and that a later off and on repeats the
    // activation without a second creation.
    Recorder::only() = {"created", "activated", "deactivated"};
    auto& o = t.object("A");
    o.addComponent<Recorder>();
    o.setActive(false);
    o.setActive(true);
    EXPECT_EQ(Recorder::log(), (std::vector<std::string>{"r:created", "r:activated", "r:deactivated", "r:activated"}));
}

TEST_F(LifecycleTest, BackgroundTellsLiveComponentsOnceAndStopsTheClocksUntilTheReturn) {
    Recorder::only() = {"update", "background", "tick"};
    auto& shown = t.object("Shown");
    shown.addComponent<Recorder>().label = "shown";
    auto& hidden = t.object("Hidden");
    hidden.addComponent<Recorder>().label = "hidden";
    hidden.setActive(false);
    // Due after 0.05 s, three frames of a sixtieth. One frame passes before the background and
    // four after it, so the tick falls due after the return, provided the sleep adds nothing to
    // its clock.
    shown.find<Recorder>()->callAfter("Tick", 0.05F);
    t.frame();
    Recorder::log().clear();
    const double before = t.engine().clock().time();
    const long frames = t.engine().clock().frameCount();

    t.engine().setBackground(true);
    t.engine().setBackground(true);  // told once, however often the system says it
    EXPECT_EQ(Recorder::log(), (std::vector<std::string>{"shown:background"}));
    EXPECT_TRUE(t.engine().sound().suspended());
    t.frames(600);  // ten seconds asleep: nothing runs, no time passes
    EXPECT_EQ(Recorder::log(), (std::vector<std::string>{"shown:background"}));
    // Compared exactly, not nearly: a sleeping frame must leave the clocks untouched, the
    // real-time one as well.
    EXPECT_EQ(t.engine().clock().time(), before);
    EXPECT_EQ(t.engine().clock().realTime(), before);
    EXPECT_EQ(t.engine().clock().frameCount(), frames);

    t.engine().setBackground(false);
    EXPECT_FALSE(t.engine().sound().suspended());
    t.frame();
    EXPECT_EQ(Recorder::log().back(), "shown:update");
    // The first frame back advances by one ordinary step; the ten seconds asleep are not caught
    // up.
    EXPECT_NEAR(t.engine().clock().time(), before + 1.0 / 60.0, 1e-6);
    t.frames(3);
    EXPECT_EQ(std::count(Recorder::log().begin(), Recorder::log().end(), "shown:tick"), 1);
}

TEST_F(LifecycleTest, LookupsSeeOnlyActiveObjectsInHierarchyOrder) {
    auto& a = t.object("A");
    auto& b = t.object("B", &a);
    b.setTag("Player");
    auto& c = t.object("C");
    c.setTag("Player");
    // B is made before C and hangs under the first root, so the walk down the tree meets it first.
    // Switching A off hides B as well, though B's own flag stays on, and the tag falls to C.
    EXPECT_EQ(t.scenes().firstTagged("Player"), &b);
    a.setActive(false);
    EXPECT_EQ(t.scenes().firstTagged("Player"), &c);
    EXPECT_EQ(t.scenes().find("B"), nullptr);
    EXPECT_EQ(t.scenes().findByPath("/A/B"), &b);  // paths see inactive objects too
    c.addComponent<Recorder>();
    EXPECT_EQ(t.scenes().findComponent<Recorder>(), c.find<Recorder>());
    c.setActive(false);
    EXPECT_EQ(t.scenes().findComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, HandleReadsEmptyOnceTargetIsDestroyed) {
    auto& o = t.object("A");
    auto& r = o.addComponent<Recorder>();
    Handle<SceneObject> object = o.handle();
    Handle<Recorder> component = r.handle<Recorder>();
    t.scenes().destroy(o);
    EXPECT_TRUE(object);  // destruction takes effect at the end of the frame
    t.frame();
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    EXPECT_EQ(component.get(), nullptr);
}

// The lifetime is summed over three stretches: 0.9 s leaves the object alive, five seconds at time
// scale zero add nothing, and 0.2 s more makes 1.1 s, past the limit of 1.0.
TEST_F(LifecycleTest, DelayedDestroyRunsOnGameTime) {
    auto& o = t.object("A");
    Handle<SceneObject> h = o.handle();
    t.scenes().destroy(o, 1.0F);
    t.runFor(0.9);
    EXPECT_TRUE(h);
    t.engine().time().setTimeScale(0.0F);
    t.runFor(5.0);
    EXPECT_TRUE(h);
    t.engine().time().setTimeScale(1.0F);
    t.runFor(0.2);
    EXPECT_FALSE(h);
}

// No frame is run here, so the callbacks and the children must be complete when spawn returns. A
// template that does not exist gives a null pointer, which callers have to check.
TEST_F(LifecycleTest, SpawnIntoActiveParentCreatesAtOnce) {
    t.writeTemplate("Spark", R"({"name": "Spark", "components": [{"type": "Recorder", "label": "s"}],
                                 "children": [{"name": "Glow"}]})");
    auto& parent = t.object("Effects");
    SceneObject* s = t.scenes().spawn(TemplateRef{"Spark"}, Vec3(1, 2, 3), identityRotation(), &parent);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->parent(), &parent);
    EXPECT_EQ(s->transform().position(), Vec3(1, 2, 3));
    EXPECT_EQ(Recorder::log(), (std::vector<std::string>{"s:created", "s:activated"}));
    EXPECT_EQ(t.scenes().findByPath("/Effects/Spark/Glow"), s->child(0));
    EXPECT_EQ(t.scenes().spawn(TemplateRef{"Missing"}, Vec3(0), identityRotation()), nullptr);
}

TEST_F(LifecycleTest, SpawnedCopyWithALifetimeRemovesItself) {
    t.writeTemplate("Popup", R"({"name": "Popup", "components": [{"type": "Lifetime", "seconds": 1.5}]})");
    Handle<SceneObject> copy = t.scenes().spawn(TemplateRef{"Popup"}, Vec3(0), identityRotation())->handle();
    t.runFor(1.4);
    EXPECT_TRUE(copy);
    t.runFor(0.2);
    EXPECT_FALSE(copy);
}

TEST_F(LifecycleTest, WorldTransformFollowsParents) {
    auto& a = t.object("A");
    a.transform().setLocalPosition(Vec3(10, 0, 0));
    a.transform().setLocalRotation(eulerDegrees(Vec3(0, 90, 0)));
    auto& b = t.object("B", &a);
    b.transform().setLocalPosition(Vec3(0, 0, 1));
    // A quarter turn about y carries B's offset (0, 0, 1) to (1, 0, 0); added to A's (10, 0, 0)
    // that makes x 11 and z 0.
    const Vec3 p = b.transform().position();
    EXPECT_NEAR(p.x, 11.0F, 1e-5);
    EXPECT_NEAR(p.z, 0.0F, 1e-5);
    b.transform().setPosition(Vec3(10, 5, 0));
    EXPECT_NEAR(b.transform().localPosition().y, 5.0F, 1e-5);
    // Passing true keeps the world pose, so the local position is rewritten: x was 0 under A and
    // reads 10 as a root.
    b.setParent(nullptr, true);
    EXPECT_NEAR(b.transform().localPosition().x, 10.0F, 1e-5);
    EXPECT_EQ(t.scenes().findByPath("/B"), &b);
}

// The world pose and the live flag worked out from the local values alone, as
// the cached ones must read after any change above.
Quat walkedRotation(const SceneObject& o) {
    const SceneObject* p = o.parent();
    return p == nullptr ? o.transform().localRotation()
                        : glm::normalize(walkedRotation(*p) * o.transform().localRotation());
}

Vec3 walkedPosition(const SceneObject& o) {
    const SceneObject* p = o.parent();
    if (p == nullptr) return o.transform().localPosition();
    // The parent's scale stretches the offset before the parent's rotation turns it. With A at
    // (10, 0, 0) turned 90 degrees and B scaled by (2, 3, 4), C's offset (0, 0, 1) becomes (0, 0,
    // 4), then (4, 0, 0), and C stands at (14, 0, 0).
    return walkedPosition(*p) + walkedRotation(*p) * (p->transform().localScale() * o.transform().localPosition());
}

bool walkedLive(const SceneObject& o) { return o.ownActive() && (o.parent() == nullptr || walkedLive(*o.parent())); }

TEST_F(LifecycleTest, CachedWorldPoseAndLiveFollowEveryChangeAbove) {
    auto& a = t.object("A");
    auto& b = t.object("B", &a);
    auto& c = t.object("C", &b);
    auto& other = t.object("Other");
    other.transform().setLocalPosition(Vec3(-4, 1, 2));
    c.transform().setLocalPosition(Vec3(0, 0, 1));
    // The changes build on each other, so their order matters. With A off, moving B under Other
    // makes C live again; switching A back on then leaves C as it was, Other going off takes C
    // with it, and the return to A revives it.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"grandparent moves", [&] { a.transform().setLocalPosition(Vec3(10, 0, 0)); }},
        {"grandparent turns", [&] { a.transform().setLocalRotation(eulerDegrees(Vec3(0, 90, 0))); }},
        {"parent scales", [&] { b.transform().setLocalScale(Vec3(2, 3, 4)); }},
        {"parent placed in world", [&] { b.transform().setPosition(Vec3(1, 2, 3)); }},
        {"parent turned in world", [&] { b.transform().setRotation(eulerDegrees(Vec3(30, 0, 0))); }},
        {"grandparent off", [&] { a.setActive(false); }},
        {"parent moves under an active root", [&] { b.setParent(&other, false); }},
        {"grandparent on again", [&] { a.setActive(true); }},
        {"other off", [&] { other.setActive(false); }},
        {"parent back, keeping its world pose", [&] { b.setParent(&a, true); }},
        {"parent becomes a root", [&] { b.setParent(nullptr, true); }},
    };
    for (const auto& [what, change] : changes) {
        (void)c.transform().position();  // fill the cache before the change
        (void)c.live();
        change();
        SCOPED_TRACE(what);
        const Vec3 p = c.transform().position();
        const Vec3 want = walkedPosition(c);
        EXPECT_NEAR(glm::length(p - want), 0.0F, 1e-5F);
        // The dot product of two unit quaternions is 1 when they are equal. The negated
        // quaternion, though the same rotation, would give -1 and fail.
        EXPECT_NEAR(glm::dot(c.transform().rotation(), walkedRotation(c)), 1.0F, 1e-5F);
        EXPECT_EQ(c.live(), walkedLive(c));
        EXPECT_EQ(b.live(), walkedLive(b));
    }
}

// A type's hook found only through a base, one overridden out of sight, and
// one the type never takes.
class StepCounter : public Component {
public:
    static constexpr const char* kTypeName = "StepCounter";
    int steps = 0;
    void physicsStep() override { ++steps; }
};
class DerivedCounter : public StepCounter {
public:
    // Without a name of its own the class would inherit StepCounter's.
    static constexpr const char* kTypeName = "DerivedCounter";
    int updates = 0;

private:
    // Private, so code outside cannot name it on this class, yet a virtual call through a base
    // still reaches it. The type must be found to take updates all the same.
    void update() override { ++updates; }
};

TEST_F(LifecycleTest, EachMomentReachesTheTypesThatTakeIt) {
    const TypeInfo& base = Registry::global().add<StepCounter>();
    const TypeInfo& derived = Registry::global().add<DerivedCounter>();
    EXPECT_TRUE(base.takes(FrameHook::PhysicsStep));
    EXPECT_FALSE(base.takes(FrameHook::Update));
    EXPECT_FALSE(base.takes(FrameHook::AfterUpdate));
    EXPECT_TRUE(derived.takes(FrameHook::PhysicsStep));
    EXPECT_TRUE(derived.takes(FrameHook::Update));
    EXPECT_FALSE(derived.takes(FrameHook::AfterUpdate));
    Recorder::only() = {"firstFrame", "update"};
    auto& o = t.object("A");
    auto& d = o.addComponent<DerivedCounter>();
    o.addComponent<Recorder>();  // takes no physics step, first frame still comes
    t.frames(3);
    // Updates match the frames one for one; for physics steps it is enough that some arrived.
    EXPECT_EQ(d.updates, 3);
    EXPECT_GT(d.steps, 0);
    EXPECT_EQ(Recorder::log(), (std::vector<std::string>{"r:firstFrame", "r:update", "r:update", "r:update"}));
}

// What the kept lists say, worked out again by walking the tree.
SceneObject* walkedFirstTagged(SceneService& scenes, const std::string& tag) {
    // The walk goes on while the callback returns true, so it stops at the first match and a later
    // object cannot overwrite it.
    SceneObject* found = nullptr;
    scenes.forEachActive([&](SceneObject& o) {
        if (o.hasTag(tag)) found = &o;
        return found == nullptr;
    });
    return found;
}

std::vector<Component*> walkedOfType(SceneService& scenes, const TypeInfo& type) {
    std::vector<Component*> out;
    scenes.forEachActive([&](SceneObject& o) {
        for (std::size_t i = 0; i < o.componentCount(); ++i) {
            // Types are compared by the address of their TypeInfo, so this matches the exact type;
            // a component of a derived class would not count.
            if (&o.component(i).type() == &type) out.push_back(&o.component(i));
        }
        return true;
    });
    return out;
}

TEST_F(LifecycleTest, KeptListsFollowEveryChangeOfTheTree) {
    auto& a = t.object("A");
    auto& b = t.object("B", &a);
    b.addComponent<Recorder>();
    auto& c = t.object("C");
    c.addComponent<Recorder>();
    const TypeInfo& recorder = Registry::global().add<Recorder>();
    // The tag's first holder goes from C to B, back to C while A is off, to B again, then to C
    // once B loses the tag. Moving B under C swaps the two in the Recorder list. After the last
    // frame C is gone and D, tagged meanwhile, comes first.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"tag set after a look-up", [&] { c.setTag("Finish"); }},
        {"an earlier object takes the tag", [&] { b.setTag("Finish"); }},
        {"its parent off", [&] { a.setActive(false); }},
        {"its parent on", [&] { a.setActive(true); }},
        {"tag taken away", [&] { b.setTag(""); }},
        {"moved under a later root", [&] { b.setParent(&c, false); }},
        {"a component added", [&] { a.addComponent<Recorder>(); }},
        {"a new object", [&] { t.object("D").addComponent<Recorder>().object().setTag("Finish"); }},
        {"destroyed", [&] { t.scenes().destroy(c); }},
        {"the destroy done", [&] { t.frame(); }},
    };
    for (const auto& [what, change] : changes) {
        (void)t.scenes().firstTagged("Finish");  // fill the lists before the change
        (void)t.scenes().liveOfType(recorder);
        change();
        SCOPED_TRACE(what);
        EXPECT_EQ(t.scenes().firstTagged("Finish"), walkedFirstTagged(t.scenes(), "Finish"));
        // Both sides are vectors, so the order of the components must match too, not just which
        // ones are listed.
        EXPECT_EQ(t.scenes().liveOfType(recorder), walkedOfType(t.scenes(), recorder));
    }
}

TEST_F(LifecycleTest, ComponentInParentFindsNearestAncestor) {
    auto& a = t.object("A");
    auto& ra = a.addComponent<Recorder>();
    auto& b = t.object("B", &a);
    auto& c = t.object("C", &b);
    EXPECT_EQ(c.findAbove<Recorder>(), &ra);
    auto& rb = b.addComponent<Recorder>();
    EXPECT_EQ(c.findAbove<Recorder>(), &rb);
    // The search counts the starting object itself: A's own Recorder and B's make two.
    EXPECT_EQ(a.findAllBelow<Recorder>(false).size(), 2U);
}

}  // namespace
}  // namespace wh::test
