#pragma once
// The picture being drawn: 32-bit pixels (0xAARRGGBB) and a depth buffer of
// inverse view distance (0 is infinitely far).

#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace wh {

std::uint32_t packColor(const Color& c);
Color unpackColor(std::uint32_t pixel);

class FrameBuffer {
public:
    FrameBuffer() = default;
    FrameBuffer(int width, int height) { resize(width, height); }

    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    std::uint32_t* pixels() { return pixels_.data(); }
    const std::uint32_t* pixels() const { return pixels_.data(); }
    float* depth() { return depth_.data(); }
    std::uint32_t at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

    void clear(std::uint32_t pixel);
    // From top to bottom between two colours; the depth is cleared too.
    void clearGradient(const Color& top, const Color& bottom);
    // Rectangle blended with the colour's alpha, clipped to the picture.
    void fillRect(int x0, int y0, int x1, int y1, const Color& c);
    // Blends color over the pixel with coverage 0..255 times the colour's alpha.
    void blend(int x, int y, const Color& c, int coverage);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
    std::vector<float> depth_;
};

}  // namespace wh
