#include "engine/render/RenderQuality.h"

#include <algorithm>
#include <array>

namespace wh {

RenderQuality RenderQuality::ofLevel(int level) {
    // Multisampling only from High up, and then four samples: measured on the
    // software driver, two cost as much as four (the multisampled path is the
    // cost, not the samples), and on a phone's tiled GPU four cost little more
    // than two; without it Medium draws in about half of High's time. Below
    // Medium one shadow lookup a pixel: each of the four costs about a tenth
    // of the lit pixel's work. The floors: below half the screen's
    // resolution the town's edges crawl, and the levels above Low keep more.
    // Low and below leave out the finer touches.
    static constexpr std::array<RenderQuality, kHighestLevel + 1> kTable{{
        {0, 0, 250.0F, 0.5F, 1, 0.4F, false},
        {512, 0, 350.0F, 0.75F, 1, 0.5F, false},
        {1024, 0, 500.0F, 1.0F, 1, 0.5F, true},
        {2048, 0, 700.0F, 1.0F, 4, 0.55F, true},
        {2048, 4, 900.0F, 1.0F, 4, 0.55F, true},
        {4096, 4, 1200.0F, 1.0F, 4, 0.6F, true},
    }};
    return kTable[static_cast<std::size_t>(std::clamp(level, 0, static_cast<int>(kTable.size()) - 1))];
}

}  // namespace wh
