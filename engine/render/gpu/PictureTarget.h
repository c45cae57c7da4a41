#pragma once
// A square colour texture with the frame buffer that draws into it: a
// picture made at run time (a map's roads), then drawn as an image.

#include "engine/render/gpu/GpuTexture.h"

namespace wh {

class PictureTarget {
public:
    PictureTarget() = default;
    ~PictureTarget();
    PictureTarget(const PictureTarget&) = delete;
    PictureTarget& operator=(const PictureTarget&) = delete;

    // Made again when the size changes; false when the driver cannot make it.
    bool resize(int size);
    unsigned framebuffer() const { return framebuffer_; }
    unsigned texture() const { return texture_.id(); }
    int size() const { return size_; }

private:
    void release();

    GpuTexture texture_;
    unsigned framebuffer_ = 0;
    int size_ = 0;
};

}  // namespace wh
