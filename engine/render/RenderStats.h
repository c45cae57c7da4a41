#pragma once
// What the last frame cost, for the tests, the benchmark and the readout.

#include <array>
#include <cstddef>

namespace wh {

// The passes of a frame in the order they are drawn.
// Prepare is the clears with the culling and batching on the CPU; Resolve
// the multisampled view's resolve and the copy onto the target.
enum class RenderPass { Prepare, Shadow, Opaque, SeeThrough, Particles, Resolve, Sky, Interface };
inline constexpr std::size_t kRenderPassCount = 8;

struct RenderStats {
    int shapesDrawn = 0;  // shapes that passed culling
    int modelsDrawn = 0;
    int drawCalls = 0;
    std::size_t triangles = 0;
    // Only while the renderer times its passes: milliseconds of each pass until
    // the GPU finished it, and of the calling thread's own CPU in it.
    std::array<double, kRenderPassCount> passMs{};
    std::array<double, kRenderPassCount> passCpuMs{};
};

}  // namespace wh
