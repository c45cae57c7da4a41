// The tween: restarting plays the scale punch from its beginning.

#include <gtest/gtest.h>

#include "engine/vehicle/TweenCurve.h"
#include "physics/PhysicsEngine.h"
#include "platform/tween.h"

namespace wh::test {
namespace {

TEST(Tween, RestartPlaysFromTheBeginningOverItsDuration) {
    PhysicsEngine fx;
    Tween& t = fx.object("ScreenText").addComponent<Tween>();
    t.duration = 0.4F;
    EXPECT_FLOAT_EQ(t.progress(), 1.0F);  // never started: at rest
    fx.engine().frame(0.1F);
    t.restart();
    EXPECT_FLOAT_EQ(t.progress(), 0.0F);
    fx.engine().frame(0.1F);
    // 0.1 of 0.4 seconds is a quarter of the way.
    EXPECT_NEAR(t.progress(), 0.25F, 1e-4F);
    fx.engine().frame(0.1F);
    EXPECT_NEAR(t.progress(), 0.5F, 1e-4F);
    // A new text mid-way starts it again.
    t.restart();
    EXPECT_FLOAT_EQ(t.progress(), 0.0F);
    fx.engine().frame(0.3F);
    EXPECT_NEAR(t.progress(), 0.75F, 1e-4F);
    // The two steps add up to 0.6 seconds, past the 0.4 duration, so progress must stop at 1.
    fx.engine().frame(0.3F);
    EXPECT_FLOAT_EQ(t.progress(), 1.0F);
}

TEST(Tween, PlaysWhileTheGameIsPaused) {
    PhysicsEngine fx;
    Tween& t = fx.object("ScreenText").addComponent<Tween>();
    t.duration = 0.4F;
    // With the time scale at zero the tween still gets half way in 0.2 seconds, so it has to count
    // unscaled time.
    fx.engine().time().setTimeScale(0.0F);
    t.restart();
    fx.engine().frame(0.2F);
    EXPECT_NEAR(t.progress(), 0.5F, 1e-4F);
}

TEST(Tween, RestartIsAnOperationForAuthoredEvents) {
    PhysicsEngine fx;
    Tween& t = fx.object("ScreenText").addComponent<Tween>();
    // The operation is looked up by name, as authored data refers to it. A tween at rest reads 1,
    // so reading 0 afterwards proves that the call restarted it.
    const Operation* op = t.type().findOperation("restart");
    ASSERT_NE(op, nullptr);
    op->call(t, ArgValue());
    EXPECT_FLOAT_EQ(t.progress(), 0.0F);
}

TEST(Tween, TheCurvePunchesTheScaleAndFadesIn) {
    EXPECT_FLOAT_EQ(tweenScale(0.0F, 0.3F), 1.0F);
    EXPECT_FLOAT_EQ(tweenScale(1.0F, 0.3F), 1.0F);
    EXPECT_GT(tweenScale(0.4F, 0.3F), 1.2F);
    EXPECT_FLOAT_EQ(tweenAlpha(0.0F), 0.0F);
    // The fade is complete by half way, while the scale is still to settle at 1.
    EXPECT_FLOAT_EQ(tweenAlpha(0.5F), 1.0F);
    float peak = 0.0F;
    // Samples 101 points, since the peak may lie anywhere; a punch of 0.3 may not lift the scale
    // above 1.3.
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, tweenScale(static_cast<float>(i) / 100.0F, 0.3F));
    EXPECT_LE(peak, 1.3F);
}

}  // namespace
}  // namespace wh::test
