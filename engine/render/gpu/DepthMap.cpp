/*
 * Keeps a square depth texture and its framebuffer, which resize() replaces together. A
 * framebuffer of 0 marks a map that is not usable, so resize() has to succeed before copyFrom().
 */
#include "engine/render/gpu/DepthMap.h"

#include <GLES3/gl3.h>

namespace wh {

DepthMap::~DepthMap() { release(); }

void DepthMap::release() {
    texture_ = GpuTexture();
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    framebuffer_ = 0;
}

bool DepthMap::resize(int size) {
    // The size is remembered even after a failure, so asking for it again returns false without
    // another try.
    if (size == size_) return framebuffer_ != 0;
    release();
    size_ = size;
    TextureDesc desc;
    desc.width = desc.height = size;
    desc.format = TextureDesc::Format::Depth24;
    desc.depthCompare = true;
    texture_ = GpuTexture(desc, nullptr);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_.id(), 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so colour drawing and reading are both turned off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &framebuffer_);
        framebuffer_ = 0;
    }
    return framebuffer_ != 0;
}

void DepthMap::copyFrom(const DepthMap& other, const TexelRect& area) {
    if (area.x1 <= area.x0 || area.y1 <= area.y0) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, other.framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    // Depth can only be blitted with nearest filtering.
    glBlitFramebuffer(area.x0, area.y0, area.x1, area.y1, area.x0, area.y0, area.x1, area.y1, GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
}

}  // namespace wh
