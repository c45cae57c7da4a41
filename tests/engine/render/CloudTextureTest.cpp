// The clouds' picture repeats over the sky: it must wrap without a seam in
// either direction and hold both clear sky and cloud in each layer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/render/CloudTexture.h"

namespace wh::test {
namespace {

constexpr int kSize = 128;

int texel(const Picture& p, int x, int y, int channel) {
    return p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4 +
                  static_cast<std::size_t>(channel)];
}

TEST(CloudTextureTest, WrapsWithoutASeam) {
    const Picture p = CloudTexture::make(kSize);
    ASSERT_EQ(p.rgba.size(), static_cast<std::size_t>(kSize * kSize * 4));
    for (int channel : {0, 1}) {
        // Across an edge the step is no bigger than between neighbours inside.
        int inside = 0;
        int across = 0;
        for (int i = 0; i < kSize; ++i) {
            inside = std::max(inside, std::abs(texel(p, 1, i, channel) - texel(p, 0, i, channel)));
            across = std::max(across, std::abs(texel(p, kSize - 1, i, channel) - texel(p, 0, i, channel)));
            across = std::max(across, std::abs(texel(p, i, kSize - 1, channel) - texel(p, i, 0, channel)));
        }
        EXPECT_LE(across, inside + 6) << "channel " << channel;
    }
}

TEST(CloudTextureTest, EachLayerHoldsClearSkyAndCloud) {
    const Picture p = CloudTexture::make(kSize);
    for (int channel : {0, 1}) {
        int low = 255;
        int high = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                low = std::min(low, texel(p, x, y, channel));
                high = std::max(high, texel(p, x, y, channel));
            }
        }
        // The sky shader shows cloud from about 0.5 to 0.7 of the range.
        EXPECT_LT(low, 110) << "channel " << channel;
        EXPECT_GT(high, 185) << "channel " << channel;
    }
}

TEST(CloudTextureTest, SameOnEveryRun) { EXPECT_EQ(CloudTexture::make(32).rgba, CloudTexture::make(32).rgba); }

}  // namespace
}  // namespace wh::test
