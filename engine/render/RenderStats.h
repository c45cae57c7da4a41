#pragma once
// What the last frame cost, for the tests, the benchmark and the readout.

#include <cstddef>

namespace wh {

struct RenderStats {
    int shapesDrawn = 0;  // shapes that passed culling
    int modelsDrawn = 0;
    int drawCalls = 0;
    std::size_t triangles = 0;
};

}  // namespace wh
