/*
 * Draws in software into a row-by-row pixel array without padding, paired with a depth array of
 * the same size. resize() gives both their storage and the clears reset both, while rectangles and
 * single-pixel blends change colour only. Blending ignores the alpha already stored and writes an
 * opaque pixel.
 */
#include "engine/window/FrameBuffer.h"

#include <algorithm>

namespace wh {

namespace {
// Clamping keeps a value inside its 8 bits; adding a half rounds, so 0.5 gives 128.
std::uint32_t channel(float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0F, 1.0F) * 255.0F + 0.5F); }
}  // namespace

std::uint32_t packColor(const Color& c) {
    return (channel(c.a) << 24) | (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

Color unpackColor(std::uint32_t p) {
    constexpr float k = 1.0F / 255.0F;
    return Color{static_cast<float>((p >> 16) & 0xFF) * k, static_cast<float>((p >> 8) & 0xFF) * k,
                 static_cast<float>(p & 0xFF) * k, static_cast<float>(p >> 24) * k};
}

// Old contents are lost even when the size stays the same: the picture becomes opaque black and
// infinitely far.
void FrameBuffer::resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    const auto n = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    pixels_.assign(n, 0xFF000000U);
    depth_.assign(n, 0.0F);
}

void FrameBuffer::clear(std::uint32_t pixel) {
    std::fill(pixels_.begin(), pixels_.end(), pixel);
    std::fill(depth_.begin(), depth_.end(), 0.0F);
}

void FrameBuffer::clearGradient(const Color& top, const Color& bottom) {
    for (int y = 0; y < height_; ++y) {
        // Dividing by height - 1 puts the bottom colour exactly on the last row; a one-row picture
        // takes the top colour instead of dividing by zero.
        const float t = height_ > 1 ? static_cast<float>(y) / static_cast<float>(height_ - 1) : 0.0F;
        const Color c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
                      1.0F};
        std::uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * width_;
        std::fill(row, row + width_, packColor(c));
    }
    std::fill(depth_.begin(), depth_.end(), 0.0F);
}

void FrameBuffer::fillRect(int x0, int y0, int x1, int y1, const Color& c) {
    // The end edges are exclusive. Clipping comes first because the opaque path below writes rows
    // without bounds checks.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    if (x0 >= x1 || y0 >= y1 || c.a <= 0.0F) return;
    if (c.a >= 1.0F) {
        const std::uint32_t p = packColor(c);
        for (int y = y0; y < y1; ++y) {
            std::uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * width_;
            std::fill(row + x0, row + x1, p);
        }
        return;
    }
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) blend(x, y, c, 255);
    }
}

void FrameBuffer::blend(int x, int y, const Color& c, int coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Coverage must not exceed 255, or a could pass 255 and inv would wrap around. White at alpha
    // 0.5 and full coverage over black gives a = 128, and each channel 255 * 128 / 255 = 128.
    const auto a = static_cast<std::uint32_t>(std::clamp(c.a, 0.0F, 1.0F) * static_cast<float>(coverage) + 0.5F);
    if (a == 0) return;
    std::uint32_t& d = pixels_[static_cast<std::size_t>(y) * width_ + x];
    const std::uint32_t inv = 255 - a;
    const std::uint32_t r = (channel(c.r) * a + ((d >> 16) & 0xFF) * inv) / 255;
    const std::uint32_t g = (channel(c.g) * a + ((d >> 8) & 0xFF) * inv) / 255;
    const std::uint32_t b = (channel(c.b) * a + (d & 0xFF) * inv) / 255;
    d = 0xFF000000U | (r << 16) | (g << 8) | b;
}

}  // namespace wh
