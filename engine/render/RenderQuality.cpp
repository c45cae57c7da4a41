#include "engine/render/RenderQuality.h"

#include <algorithm>
#include <array>

namespace wh {

RenderQuality RenderQuality::ofLevel(int level) {
    static constexpr std::array<RenderQuality, 6> kTable{{
        {0, 0, 250.0F, 0.5F},
        {512, 0, 350.0F, 0.75F},
        {1024, 2, 500.0F, 1.0F},
        {2048, 2, 700.0F, 1.0F},
        {2048, 4, 900.0F, 1.0F},
        {4096, 4, 1200.0F, 1.0F},
    }};
    return kTable[static_cast<std::size_t>(std::clamp(level, 0, static_cast<int>(kTable.size()) - 1))];
}

}  // namespace wh
