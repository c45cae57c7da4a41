/*
 * Creates, fills, moves and binds 2D textures. The constructor allocates the storage and fixes the
 * sampling from the description; write() later replaces texels of level 0. The constructor and
 * write() leave the texture bound on the active unit.
 */
#include "engine/render/gpu/GpuTexture.h"

#include <GLES3/gl3.h>

#include <utility>

namespace wh {

GpuTexture::GpuTexture(const TextureDesc& desc, const std::uint8_t* rgba) {
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    if (desc.format == TextureDesc::Format::Depth24) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, desc.width, desc.height, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
    } else {
        // Rows are tightly packed; a larger alignment set elsewhere could make GL expect padding
        // between them.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, desc.width, desc.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }
    if (desc.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    // Without mipmaps the filter must not ask for any: GL's default does, and the texture would
    // count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, desc.mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = desc.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (desc.depthCompare) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        // A lookup gives 1 where the reference depth is at most the stored one, else 0.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
}

GpuTexture::~GpuTexture() {
    if (id_ != 0) glDeleteTextures(1, &id_);
}

GpuTexture::GpuTexture(GpuTexture&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

GpuTexture& GpuTexture::operator=(GpuTexture&& other) noexcept {
    // The old texture goes to other, whose destructor deletes it.
    std::swap(id_, other.id_);
    return *this;
}

void GpuTexture::write(int x, int y, int width, int height, const std::uint8_t* rgba) const {
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void GpuTexture::bind(int unit, unsigned id) {
    // Unit 0 stays the active one, so that uploads never disturb another unit's binding.
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, id);
    if (unit != 0) glActiveTexture(GL_TEXTURE0);
}

}  // namespace wh
