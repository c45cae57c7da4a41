#pragma once
// Models on the GPU, uploaded once per model data and kept while drawn: one
// mesh per primitive and one texture per image. A model not drawn for a
// while is let go.

#include <map>
#include <memory>
#include <vector>

#include "engine/render/GpuMesh.h"
#include "engine/render/gpu/GpuTexture.h"

namespace wh {

struct GpuModel {
    std::vector<std::unique_ptr<GpuMesh>> meshes;  // by primitive
    std::vector<GpuTexture> textures;              // by texture
    long lastUsed = 0;
};

class ModelCache {
public:
    const GpuModel& get(const ModelData& model);
    // Call once per drawn frame.
    void endFrame();

private:
    std::map<const ModelData*, std::unique_ptr<GpuModel>> models_;
    long frame_ = 0;
};

}  // namespace wh
