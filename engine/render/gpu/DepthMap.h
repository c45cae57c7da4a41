#pragma once
// A square depth texture with the frame buffer that draws into it: the sun's
// shadow map, sampled with depth comparison.

#include "engine/render/gpu/GpuTexture.h"

namespace wh {

// Texels [x0, x1) x [y0, y1) of a map.
struct TexelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
};

class DepthMap {
public:
    DepthMap() = default;
    ~DepthMap();
    DepthMap(const DepthMap&) = delete;
    DepthMap& operator=(const DepthMap&) = delete;

    // Made again when the size changes; false when the driver cannot make it
    // (asked again only at another size).
    bool resize(int size);
    unsigned framebuffer() const { return framebuffer_; }
    unsigned texture() const { return texture_.id(); }
    // Takes the depth of another map of the same size within area.
    void copyFrom(const DepthMap& other, const TexelRect& area);

private:
    void release();

    GpuTexture texture_;
    unsigned framebuffer_ = 0;
    int size_ = 0;
};

}  // namespace wh
