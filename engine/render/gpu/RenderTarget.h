#pragma once
// A frame buffer object to draw into: colour (RGBA8, multisampled when
// asked) and depth. The screenshot, the tests and the window's scaled 3D
// view draw into one. Without multisampling the colour is a texture, so that
// a pass can read it (the edge smoothing).

#include <cstdint>
#include <vector>

#include "engine/render/gpu/GpuTexture.h"

namespace wh {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Made again when the size or the samples change; false when the driver
    // cannot make it.
    bool resize(int width, int height, int samples = 0);

    unsigned framebuffer() const { return framebuffer_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }
    // The colour as a texture; 0 when multisampled.
    unsigned colorTexture() const { return texture_.id(); }
    // The pixels, RGBA8, rows from the top.
    std::vector<std::uint8_t> readPixels() const;

private:
    void release();

    unsigned framebuffer_ = 0;
    unsigned color_ = 0;  // a renderbuffer, when multisampled
    GpuTexture texture_;  // the colour otherwise
    unsigned depth_ = 0;
    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
};

}  // namespace wh
