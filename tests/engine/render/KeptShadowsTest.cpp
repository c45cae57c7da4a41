// The kept shadow map holds what stood still and is drawn again only when it
// is stale; what moves is drawn over a copy of it each frame.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/KeptShadows.h"
#include "engine/render/PlacementKey.h"
#include "platform/math.h"

namespace wh::test {
namespace {

// These two are used for their addresses alone, as two distinct mesh pointers: houses take kMesh
// by default, cars take kOtherMesh.
const int kMesh = 0;
const int kOtherMesh = 1;

// Moves the mesh along x only, so a caster stands still when its x repeats from one frame to the
// next and moves when x changes.
KeptShadows::Key at(float x, const void* mesh = &kMesh) {
    return placementKey(mesh, glm::translate(glm::mat4(1.0F), Vec3(x, 0.0F, 0.0F)));
}

// Ten houses that stand still.
std::vector<KeptShadows::Key> town() {
    std::vector<KeptShadows::Key> keys;
    for (int i = 0; i < 10; ++i) keys.push_back(at(static_cast<float>(i) * 20.0F));
    return keys;
}

const glm::mat4 kWindow(1.0F);

TEST(KeptShadowsTest, KeepsWhatStoodStillAndDrawsWhatMovesOverIt) {
    KeptShadows kept;
    std::vector<KeptShadows::Key> frame = town();
    // Pushed last, so frame.back() is the car and frame.front() a house throughout this test.
    frame.push_back(at(1.0F, &kOtherMesh));  // a car
    EXPECT_TRUE(kept.begin(frame, kWindow)) << "the first frame";
    EXPECT_EQ(kept.kept(), 0U) << "nothing has stood still yet";
    frame.back() = at(1.5F, &kOtherMesh);
    EXPECT_TRUE(kept.begin(frame, kWindow)) << "nothing kept, so drawn again";
    // The ten houses came with the same keys twice in a row and are kept; the car went from 1.0 to
    // 1.5, so one of the eleven casters is left to draw over.
    EXPECT_EQ(kept.kept(), 10U);
    EXPECT_FALSE(kept.holds(frame.back())) << "the car moved";
    EXPECT_EQ(kept.drawnOver(), 1U);
    for (float x = 2.0F; x < 4.0F; x += 0.5F) {
        frame.back() = at(x, &kOtherMesh);
        EXPECT_FALSE(kept.begin(frame, kWindow)) << "the car drives on at " << x;
        EXPECT_EQ(kept.drawnOver(), 1U);
        EXPECT_TRUE(kept.holds(frame.front()));
    }
    // A caster that was drawn over can go without making the map stale, because none of its shadow
    // is in the kept map.
    frame.pop_back();
    EXPECT_FALSE(kept.begin(frame, kWindow)) << "the car drove out of the window";
    EXPECT_EQ(kept.drawnOver(), 0U);
}

// The player's car and the traffic near it: many more parts moving than
// houses standing, and still the kept map stays.
TEST(KeptShadowsTest, WhatMovesNeverMakesItStaleHoweverMuchOfItThereIs) {
    KeptShadows kept;
    const std::vector<KeptShadows::Key> houses = town();
    int redraws = 0;
    for (int frame = 0; frame < 20; ++frame) {
        std::vector<KeptShadows::Key> casters = houses;
        // The parts span 0.00 to 0.29 and the whole group shifts by 1.0 a frame, so no part lands
        // where another stood the frame before.
        for (int part = 0; part < 30; ++part)
            casters.push_back(at(static_cast<float>(frame) + 0.01F * static_cast<float>(part), &kOtherMesh));
        if (kept.begin(casters, kWindow)) ++redraws;
        // In frame 0 nothing is kept, so all 10 + 30 casters are drawn over; from frame 1 the
        // houses are kept and 30 remain.
        EXPECT_EQ(kept.drawnOver(), frame == 0 ? 40U : 30U) << frame;
    }
    EXPECT_EQ(redraws, 2) << "the first frame, then the houses once they stood still";
}

TEST(KeptShadowsTest, IsDrawnAgainWhenStale) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*change)(std::vector<KeptShadows::Key>& frame, glm::mat4& window);
        bool atOnce;  // or once what changed has stood still a frame
    };
    const Case cases[] = {
        {"the window stepped", [](auto&, glm::mat4& w) { w[3].x += 0.1F; }, true},
        {"a house moved", [](auto& f, glm::mat4&) { f[3] = at(61.0F); }, true},
        {"a house was switched off", [](auto& f, glm::mat4&) { f.erase(f.begin() + 3); }, true},
        {"three houses were switched on",
         [](auto& f, glm::mat4&) {
             for (int i = 0; i < 3; ++i) f.push_back(at(static_cast<float>(i) + 0.5F));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeptShadows kept;
        std::vector<KeptShadows::Key> frame = town();
        glm::mat4 window = kWindow;
        // The first call keeps nothing and the second keeps the houses. The third must return
        // false, or a true after the change would prove nothing.
        kept.begin(frame, window);
        kept.begin(frame, window);
        ASSERT_FALSE(kept.begin(frame, window));
        c.change(frame, window);
        // New casters can be drawn over the kept map, so it stays for one frame; a kept caster
        // that moved or went would leave its old shadow in it.
        EXPECT_EQ(kept.begin(frame, window), c.atOnce);
        EXPECT_FALSE(kept.holds(at(61.0F))) << "what moved this frame is not kept";
        if (!c.atOnce) {
            EXPECT_TRUE(kept.begin(frame, window));
        }
    }
}

TEST(KeptShadowsTest, ForgetsItsPixelsWhenTheMapIsMadeAgain) {
    KeptShadows kept;
    const std::vector<KeptShadows::Key> frame = town();
    kept.begin(frame, kWindow);
    kept.begin(frame, kWindow);
    ASSERT_FALSE(kept.begin(frame, kWindow));
    kept.forget();
    // A new KeptShadows keeps nothing on its first frame. After forget() the map is due for
    // drawing too, but the record of what stood still survives.
    EXPECT_TRUE(kept.begin(frame, kWindow));
    EXPECT_EQ(kept.kept(), 10U) << "what stood still is kept again at once";
}

}  // namespace
}  // namespace wh::test
