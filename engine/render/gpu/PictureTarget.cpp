/*
 * Keeps a square texture and its frame buffer together, and makes both anew when another size is
 * asked for.
 */
#include "engine/render/gpu/PictureTarget.h"

#include <GLES3/gl3.h>

namespace wh {

PictureTarget::~PictureTarget() { release(); }

void PictureTarget::release() {
    // The temporary takes the old texture in the swap and deletes it at the end of this statement.
    texture_ = GpuTexture();
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    framebuffer_ = 0;
}

bool PictureTarget::resize(int size) {
    // A size that failed is remembered too: asking for it again returns false without another try,
    // until a different size is asked for.
    if (size == size_) return framebuffer_ != 0;
    release();
    size_ = size;
    texture_ = GpuTexture({size, size, TextureDesc::Format::Rgba8, false, false, false}, nullptr);
    // Made between the draws of another pass: what that pass draws into stays bound.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_.id(), 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &framebuffer_);
        framebuffer_ = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    return framebuffer_ != 0;
}

}  // namespace wh
