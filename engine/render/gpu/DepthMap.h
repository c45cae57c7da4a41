#pragma once
// A square depth texture with the frame buffer that draws into it: the sun's
// shadow map, sampled with depth comparison.

#include "engine/render/gpu/GpuTexture.h"

namespace wh {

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
    // Takes the depth of another map of the same size.
    void copyFrom(const DepthMap& other);

private:
    void release();

    GpuTexture texture_;
    unsigned framebuffer_ = 0;
    int size_ = 0;
};

}  // namespace wh
