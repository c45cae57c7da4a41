// The controller that holds the frame time by the 3D view's resolution: it
// steps down while frames run over and never below the level's floor, trades
// multisampling first on a level that has it, ignores a hitch, climbs back
// only with room, and settles instead of pumping on a frame whose cost
// follows its pixels.

#include <gtest/gtest.h>

#include <functional>

#include "engine/render/RenderQuality.h"
#include "engine/render/ViewScaleController.h"

namespace wh::test {
namespace {

constexpr double kBudget = 1000.0 / 60.0;

// Frames of a cost that follows the controller's choice: fixed work, work per
// pixel at full size, and what multisampling adds to it.
struct CostModel {
    double fixedMs = 4.0;
    double pixelsMs = 10.0;
    double samplesMs = 10.0;

    double of(const ViewScaleController::Choice& c) const {
        const double share = static_cast<double>(c.scale) * static_cast<double>(c.scale);
        return fixedMs + share * (pixelsMs + (c.multisampled ? samplesMs : 0.0));
    }
};

// Runs frames with the model; the number of changes of choice in the last `counted` frames.
int run(ViewScaleController& c, const CostModel& model, int frames, int counted = 0) {
    int changes = 0;
    for (int i = 0; i < frames; ++i) {
        const ViewScaleController::Choice before = c.choice();
        c.frame(model.of(before), kBudget);
        if (i >= frames - counted && !(c.choice() == before)) ++changes;
    }
    return changes;
}

ViewScaleController at(int level) {
    ViewScaleController c;
    c.setLevel(RenderQuality::ofLevel(level));
    return c;
}

TEST(ViewScaleControllerTest, ALevelStartsAtItsBestAndStaysThereWithRoomToSpare) {
    for (const int level : {0, 1, 4}) {
        ViewScaleController c = at(level);
        const RenderQuality q = RenderQuality::ofLevel(level);
        EXPECT_FLOAT_EQ(c.choice().scale, q.resolutionScale) << level;
        EXPECT_EQ(c.choice().multisampled, q.samples > 0) << level;
        run(c, CostModel{2.0, 2.0, 2.0}, 2000);
        EXPECT_FLOAT_EQ(c.choice().scale, q.resolutionScale) << level;
        EXPECT_EQ(c.choice().multisampled, q.samples > 0) << level;
    }
}

TEST(ViewScaleControllerTest, OverBudgetHighTradesItsSamplesFirstThenStepsDownToItsFloor) {
    ViewScaleController c = at(4);
    const RenderQuality high = RenderQuality::ofLevel(4);
    // Far over at any size: all the way down, samples gone first.
    std::vector<ViewScaleController::Choice> seen;
    for (int i = 0; i < 3000; ++i) {
        c.frame(60.0, kBudget);
        if (seen.empty() || !(seen.back() == c.choice())) seen.push_back(c.choice());
    }
    ASSERT_GE(seen.size(), 3U);
    EXPECT_FLOAT_EQ(seen[1].scale, 1.0F) << "the samples go before any pixel";
    EXPECT_FALSE(seen[1].multisampled);
    for (std::size_t i = 2; i < seen.size(); ++i) {
        EXPECT_LT(seen[i].scale, seen[i - 1].scale);
        EXPECT_LE(seen[i - 1].scale - seen[i].scale, 2.0F * ViewScaleController::kStep + 1e-4F) << "small steps";
    }
    EXPECT_FLOAT_EQ(c.choice().scale, high.floorScale) << "never below the floor";

    // A level without samples only scales.
    ViewScaleController low = at(1);
    for (int i = 0; i < 3000; ++i) low.frame(60.0, kBudget);
    EXPECT_FLOAT_EQ(low.choice().scale, RenderQuality::ofLevel(1).floorScale);
    EXPECT_FALSE(low.choice().multisampled);
}

TEST(ViewScaleControllerTest, AHitchInARunOfGoodFramesMovesNothing) {
    ViewScaleController c = at(4);
    for (int i = 0; i < 600; ++i) c.frame(i % 10 == 0 ? 250.0 : 8.0, kBudget);
    EXPECT_FLOAT_EQ(c.choice().scale, 1.0F);
    EXPECT_TRUE(c.choice().multisampled);
}

TEST(ViewScaleControllerTest, ItClimbsBackWhenTheLoadGoesAndSettlesWithoutPumping) {
    struct Case {
        const char* name;
        CostModel model;
    };
    // Costs whose right size lies between two steps, or right at the
    // multisampling's edge: the view must settle, not swing.
    const Case cases[] = {
        {"between two sizes", {5.0, 14.0, 0.0}},
        {"multisampling just too dear", {4.0, 6.0, 7.0}},
        {"the software driver's High", {10.0, 9.0, 12.0}},
    };
    for (const Case& k : cases) {
        ViewScaleController c = at(4);
        run(c, k.model, 3000);
        const int late = run(c, k.model, 6000, 6000);
        EXPECT_LE(late, 2) << k.name << ": the choice changed " << late << " times in 100 s";
        EXPECT_LT(k.model.of(c.choice()), kBudget) << k.name << ": settled over the budget";
    }

    // Loaded, then free again: back to the best, samples last.
    ViewScaleController c = at(4);
    for (int i = 0; i < 2000; ++i) c.frame(40.0, kBudget);
    ASSERT_LT(c.choice().scale, 1.0F);
    run(c, CostModel{2.0, 3.0, 3.0}, 4000);
    EXPECT_FLOAT_EQ(c.choice().scale, 1.0F);
    EXPECT_TRUE(c.choice().multisampled);
}

TEST(ViewScaleControllerTest, AnotherLevelOrAResetStartsAtTheBest) {
    ViewScaleController c = at(4);
    for (int i = 0; i < 2000; ++i) c.frame(60.0, kBudget);
    ASSERT_LT(c.choice().scale, 1.0F);
    c.setLevel(RenderQuality::ofLevel(4));
    EXPECT_LT(c.choice().scale, 1.0F) << "the same level keeps what it learnt";
    c.setLevel(RenderQuality::ofLevel(1));
    EXPECT_FLOAT_EQ(c.choice().scale, RenderQuality::ofLevel(1).resolutionScale);
    for (int i = 0; i < 2000; ++i) c.frame(60.0, kBudget);
    c.reset();
    EXPECT_FLOAT_EQ(c.choice().scale, RenderQuality::ofLevel(1).resolutionScale);
}

}  // namespace
}  // namespace wh::test
