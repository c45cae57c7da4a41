/*
 * Uploads a model's meshes and textures the first time it is asked for and drops them after a long
 * spell without use. get() stamps the entry with the current frame, and endFrame() advances that
 * frame and erases entries whose stamp is too old. Models are known by their address, so changed
 * data at the same address is not uploaded again.
 */
#include "engine/render/ModelCache.h"

#include <epoxy/gl.h>

namespace wh {

namespace {
constexpr long kKeepFrames = 600;
}

unsigned uploadTexture(int width, int height, const std::uint8_t* rgba, bool repeat) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return t;
}

GpuModel::~GpuModel() {
    if (!textures.empty()) glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
}

const GpuModel& ModelCache::get(const ModelData& model) {
    auto& slot = models_[&model];
    if (!slot) {
        slot = std::make_unique<GpuModel>();
        for (const MeshPrimitive& p : model.primitives)
            slot->meshes.push_back(std::make_unique<GpuMesh>(p.vertices, p.indices));
        for (const MeshTexture& t : model.textures) {
            const bool whole =
                t.width > 0 && t.height > 0 &&
                t.rgba.size() >= static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4;
            // A texture without its pixels draws as plain white rather than reading past them.
            const std::uint8_t white[4] = {255, 255, 255, 255};
            // One texture is pushed for each entry of the model, good or not, so a material's
            // texture index fits both lists.
            slot->textures.push_back(whole ? uploadTexture(t.width, t.height, t.rgba.data(), true)
                                           : uploadTexture(1, 1, white, true));
        }
    }
    slot->lastUsed = frame_;
    return *slot;
}

void ModelCache::endFrame() {
    ++frame_;
    for (auto it = models_.begin(); it != models_.end();) {
        // A model last fetched in frame 100 goes when the count reaches 701. References from get()
        // to it end here.
        it = frame_ - it->second->lastUsed > kKeepFrames ? models_.erase(it) : std::next(it);
    }
}

}  // namespace wh
