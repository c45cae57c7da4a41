// The window's frame-rate figures: each scene's first second is left out,
// the median and the 5th percentile are of the frames after it.

#include <gtest/gtest.h>

#include "engine/window/FrameRecord.h"

namespace wh::test {
namespace {

TEST(FrameRecordTest, FiguresLeaveOutEachScenesFirstSecond) {
    FrameRecord r;
    EXPECT_FALSE(r.figures().has_value());
    // A loading hitch in each scene's first second counts for nothing.
    for (const char* scene : {"Qor_Menu", "GamePlay"}) {
        r.frame(0.51, scene);
        for (int i = 0; i < 29; ++i) r.frame(1.0 / 60.0, scene);  // to just before the first second ends
        for (int i = 0; i < 95; ++i) r.frame(1.0 / 60.0, scene);
        for (int i = 0; i < 5; ++i) r.frame(0.05, scene);  // one frame in twenty at 20 fps
    }
    const auto f = r.figures();
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->frames, 200U);
    EXPECT_NEAR(f->medianFps, 60.0, 0.01);
    EXPECT_NEAR(f->lowFps, 20.0, 0.01);
    EXPECT_NEAR(f->longestMs, 50.0, 0.01);
    EXPECT_NE(r.summary().find("median 60.0 fps, 5th percentile 20.0 fps, longest 50 ms"), std::string::npos)
        << r.summary();
}

}  // namespace
}  // namespace wh::test
