/*
 * Builds a frame buffer with colour and depth and reads its pixels back. resize() chooses between
 * a multisampled renderbuffer and a texture for the colour, and leaves the new frame buffer bound.
 * readPixels() needs a target without multisampling, as GL ES does not read pixels from a
 * multisampled one.
 */
#include "engine/render/gpu/RenderTarget.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>

namespace wh {

RenderTarget::~RenderTarget() { release(); }

void RenderTarget::release() {
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (color_ != 0) glDeleteRenderbuffers(1, &color_);
    if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
    texture_ = GpuTexture();
    framebuffer_ = color_ = depth_ = 0;
    width_ = height_ = samples_ = 0;
}

bool RenderTarget::resize(int width, int height, int samples) {
    if (framebuffer_ != 0 && width == width_ && height == height_ && samples == samples_) return true;
    release();
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // The driver's limit wins: 8 samples asked for where it offers 4 become 4, and samples() then
    // says 4.
    samples = std::clamp(samples, 0, static_cast<int>(most));
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (samples > 0) {
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    } else {
        texture_ = GpuTexture(TextureDesc{width, height}, nullptr);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_.id(), 0);
    }
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // With 0 samples this gives ordinary storage, so one call serves both cases. Colour and depth
    // need the same count for the frame buffer to be complete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    width_ = width;
    height_ = height;
    samples_ = samples;
    // Also sets the sizes back to 0, so the next resize() tries again.
    if (!complete) release();
    return complete;
}

std::vector<std::uint8_t> RenderTarget::readPixels() const {
    const auto w = static_cast<std::size_t>(width_);
    const auto h = static_cast<std::size_t>(height_);
    std::vector<std::uint8_t> pixels(w * h * 4);
    // Nothing was made yet, or the last attempt failed: no GL call is needed.
    if (pixels.empty()) return pixels;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL counts rows from the bottom.
    std::vector<std::uint8_t> row(w * 4);
    // Swaps rows from both ends towards the middle: with 5 rows, 0 and 4, then 1 and 3, while row
    // 2 stays.
    for (std::size_t y = 0; y < h / 2; ++y) {
        std::uint8_t* a = pixels.data() + y * w * 4;
        std::uint8_t* b = pixels.data() + (h - 1 - y) * w * 4;
        std::memcpy(row.data(), a, w * 4);
        std::memcpy(a, b, w * 4);
        std::memcpy(b, row.data(), w * 4);
    }
    return pixels;
}

}  // namespace wh
