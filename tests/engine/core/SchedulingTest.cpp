// Delayed and repeating calls, waiting routines, time scale, random numbers
// and work posted from other threads.

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/SeededRandom.h"
#include "support/Recorder.h"
#include "support/TestEngine.h"

namespace wh::test {
namespace {

// Advances a TestEngine by set amounts of time and checks when scheduled work runs: delayed and
// repeating calls, coroutines that wait for game time or frames, and jobs posted from another
// thread. Calls are scheduled by operation name, and Recorder's ticks counter shows how often one
// ran. Waiter keeps a list of the steps its routine has reached. The random number test stands
// apart and needs no engine.
class SchedulingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Recorder::log().clear();
        Recorder::only() = {"tick", "step", "done"};
    }
    Recorder& recorder(const std::string& name = "A") { return t.object(name).addComponent<Recorder>(); }
    TestEngine t;
};

TEST_F(SchedulingTest, DelayedCallFiresOnceAtItsTimeNotBefore) {
    auto& r = recorder();
    r.callAfter("Tick", 1.0F);
    // The two runs bracket the due time: 0.95 s is short of 1.0 s, and 1.05 s is past it.
    t.runFor(0.95);
    EXPECT_EQ(r.ticks, 0);
    t.runFor(0.1);
    EXPECT_EQ(r.ticks, 1);
    t.runFor(3.0);
    EXPECT_EQ(r.ticks, 1);
}

TEST_F(SchedulingTest, RepeatingCallFirstAtDelayThenEveryInterval) {
    auto& r = recorder();
    r.callEvery("Tick", 0.0F, 1.0F);
    t.frame();
    EXPECT_EQ(r.ticks, 1);
    // The first tick came with the frame above; 2.5 s more covers the ticks due one and two
    // intervals later, making three.
    t.runFor(2.5);
    EXPECT_EQ(r.ticks, 3);
    EXPECT_TRUE(r.hasCallPending("Tick"));
    r.cancelCalls("Tick");
    EXPECT_FALSE(r.hasCallPending("Tick"));
    t.runFor(3.0);
    EXPECT_EQ(r.ticks, 3);
}

TEST_F(SchedulingTest, TimeScaleZeroFreezesCallsAndWaits) {
    auto& r = recorder();
    r.callAfter("Tick", 0.5F);
    t.engine().time().setTimeScale(0.0F);
    t.runFor(10.0);
    EXPECT_EQ(r.ticks, 0);
    EXPECT_EQ(t.engine().time().frameSeconds(), 0.0F);
    t.engine().time().setTimeScale(1.0F);
    // The frozen 10 s counted for nothing, so the whole 0.5 s delay still had to pass, and 0.6 s
    // covers it.
    t.runFor(0.6);
    EXPECT_EQ(r.ticks, 1);
}

TEST_F(SchedulingTest, DelayedCallRunsWhileObjectIsInactiveAndEndsWithComponent) {
    auto& r = recorder();
    r.callAfter("Tick", 0.5F);
    r.object().setActive(false);
    t.runFor(1.0);
    EXPECT_EQ(r.ticks, 1);
    auto& gone = recorder("B");
    gone.callEvery("Tick", 0.1F, 0.1F);
    t.scenes().destroy(gone.object());
    t.runFor(1.0);  // no crash, nothing runs on the destroyed component
    // The one entry is A's tick. B was destroyed before any frame could run its first call.
    EXPECT_EQ(Recorder::log().size(), 1U);
}

TEST_F(SchedulingTest, UnregisteredOperationIsRefused) {
    auto& r = recorder();
    r.callAfter("NoSuchOperation", 0.0F);
    r.callAfter("Note", 0.0F);  // takes an argument: cannot be a delayed call
    // No frame has run since the calls, so they were refused when made rather than dropped later.
    EXPECT_FALSE(r.hasCallPending("NoSuchOperation"));
    EXPECT_FALSE(r.hasCallPending("Note"));
}

// Each step is noted once the wait before it has ended, so the length of steps tells where the
// routine stands.
class Waiter : public Component {
public:
    static constexpr const char* kTypeName = "Waiter";
    std::vector<std::string> steps;
    // The coroutine keeps its own copy of seconds but only a pointer to this Waiter, so the
    // component must outlive every resume.
    Routine waitThenNote(double seconds) {
        steps.push_back("start");
        co_await waitSeconds(seconds);
        steps.push_back("after wait");
        co_await nextFrame();
        steps.push_back("next frame");
    }
};

TEST_F(SchedulingTest, RoutineWaitsGameTimeAndFrames) {
    auto& w = t.object("W").addComponent<Waiter>();
    w.startRoutine(w.waitThenNote(1.0));
    EXPECT_EQ(w.steps, (std::vector<std::string>{"start"}));
    t.runFor(0.9);
    EXPECT_EQ(w.steps.size(), 1U);
    t.engine().time().setTimeScale(0.0F);
    t.runFor(2.0);
    EXPECT_EQ(w.steps.size(), 1U);
    t.engine().time().setTimeScale(1.0F);
    const double gameTimeBefore = t.engine().time().time();
    // Stops at the very frame that ends the wait, so that the following frame can be checked by
    // itself. The limit of 20 keeps a stuck routine from looping for ever.
    for (int i = 0; i < 20 && w.steps.size() < 2; ++i) t.frame();
    ASSERT_EQ(w.steps.back(), "after wait");
    EXPECT_GE(t.engine().time().time() - gameTimeBefore, 0.1 - 1e-6);  // 0.9 s passed before the pause
    t.frame();
    EXPECT_EQ(w.steps.back(), "next frame");
    EXPECT_EQ(t.engine().scheduler().routineCount(), 0U);
}

TEST_F(SchedulingTest, DeactivationEndsRoutine) {
    auto& w = t.object("W").addComponent<Waiter>();
    w.startRoutine(w.waitThenNote(1.0));
    w.object().setActive(false);
    // The routine is gone as soon as the object is deactivated, without waiting for a frame.
    EXPECT_EQ(t.engine().scheduler().routineCount(), 0U);
    w.object().setActive(true);
    t.runFor(2.0);
    // Activating the object again does not resume the routine, though 2 s is well past its wait.
    EXPECT_EQ(w.steps, (std::vector<std::string>{"start"}));
}

TEST_F(SchedulingTest, RoutineOnInactiveObjectDoesNotStart) {
    auto& w = t.object("W").addComponent<Waiter>();
    w.object().setActive(false);
    w.startRoutine(w.waitThenNote(0.0));
    EXPECT_TRUE(w.steps.empty());
}

TEST(RandomTest, EmptyRangeYieldsMinimumAndDrawsStayInRange) {
    SeededRandom r(7);
    EXPECT_EQ(r.range(5, 5), 5);
    // A reversed range counts as empty and yields its first argument, here 3.
    EXPECT_EQ(r.range(3, -2), 3);
    for (int i = 0; i < 1000; ++i) {
        const int v = r.range(0, 9);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 9);
    }
    // The span of this range is 2^32 - 1, which does not fit in an int, so computing it as one
    // would overflow.
    const int wide = r.range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
    SeededRandom a(42);
    SeededRandom b(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
}

TEST_F(SchedulingTest, WorkPostedFromAnotherThreadRunsOnMainLoopInOrder) {
    std::vector<int> order;
    std::thread::id ranOn;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            // i is captured by value because the loop goes on changing it; order and ranOn are
            // shared by reference and outlive the jobs.
            t.runtime().post([&, i] {
                order.push_back(i);
                ranOn = std::this_thread::get_id();
            });
        }
    });
    // Joining first means that all 100 jobs are queued before the frame below, so a single frame
    // must run them all.
    worker.join();
    EXPECT_TRUE(order.empty());  // nothing runs before the next frame
    t.frame();
    ASSERT_EQ(order.size(), 100U);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace wh::test
