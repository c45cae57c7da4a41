// The tween: restarting plays the scale punch from its beginning.

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsEngine.h"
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
    EXPECT_NEAR(t.progress(), 0.25F, 1e-4F);
    fx.engine().frame(0.1F);
    EXPECT_NEAR(t.progress(), 0.5F, 1e-4F);
    // A new text mid-way starts it again.
    t.restart();
    EXPECT_FLOAT_EQ(t.progress(), 0.0F);
    fx.engine().frame(0.3F);
    EXPECT_NEAR(t.progress(), 0.75F, 1e-4F);
    fx.engine().frame(0.3F);
    EXPECT_FLOAT_EQ(t.progress(), 1.0F);
}

TEST(Tween, PlaysWhileTheGameIsPaused) {
    PhysicsEngine fx;
    Tween& t = fx.object("ScreenText").addComponent<Tween>();
    t.duration = 0.4F;
    fx.engine().time().setTimeScale(0.0F);
    t.restart();
    fx.engine().frame(0.2F);
    EXPECT_NEAR(t.progress(), 0.5F, 1e-4F);
}

TEST(Tween, RestartIsAnOperationForAuthoredEvents) {
    PhysicsEngine fx;
    Tween& t = fx.object("ScreenText").addComponent<Tween>();
    const Operation* op = t.type().findOperation("restart");
    ASSERT_NE(op, nullptr);
    op->call(t, ArgValue());
    EXPECT_FLOAT_EQ(t.progress(), 0.0F);
}

// The curve the window draws: a punch that peaks mid-way and settles back to
// the authored size, and a fade-in that ends fully opaque.
TEST(Tween, TheCurvePunchesTheScaleAndFadesIn) {
    PhysicsEngine fx;
    Tween& t = fx.object("ScreenText").addComponent<Tween>();
    t.duration = 1.0F;
    t.punch = 0.3F;
    EXPECT_FLOAT_EQ(t.scale(), 1.0F);  // at rest before it ever plays
    EXPECT_FLOAT_EQ(t.alpha(), 1.0F);
    t.restart();
    EXPECT_FLOAT_EQ(t.scale(), 1.0F);
    EXPECT_FLOAT_EQ(t.alpha(), 0.0F);
    float peak = 1.0F;
    for (int i = 0; i < 10; ++i) {
        fx.engine().frame(0.1F);
        peak = std::max(peak, t.scale());
        EXPECT_GE(t.scale(), 1.0F);
    }
    EXPECT_NEAR(peak, 1.3F, 1e-3F);  // mid-way, by the whole punch
    EXPECT_FLOAT_EQ(t.scale(), 1.0F);
    EXPECT_FLOAT_EQ(t.alpha(), 1.0F);
}

}  // namespace
}  // namespace wh::test
