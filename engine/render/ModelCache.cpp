/*
 * Uploads a model on its first get() and drops it in endFrame() once it has gone unused for long
 * enough. The frame counter links the two: get() stamps it, endFrame() advances and compares it.
 */
#include "engine/render/ModelCache.h"

namespace wh {

namespace {
constexpr long kKeepFrames = 600;
}

const GpuModel& ModelCache::get(const ModelData& model) {
    // The key is the address of the ModelData, not its content.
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
            slot->textures.push_back(whole ? GpuTexture(pictureTexture(t.width, t.height, true), t.rgba.data())
                                           : GpuTexture(pictureTexture(1, 1, true), white));
        }
    }
    slot->lastUsed = frame_;
    return *slot;
}

void ModelCache::endFrame() {
    ++frame_;
    for (auto it = models_.begin(); it != models_.end();) {
        // A model last used at frame 0 survives frame 600 and goes at 601.
        it = frame_ - it->second->lastUsed > kKeepFrames ? models_.erase(it) : std::next(it);
    }
}

}  // namespace wh
