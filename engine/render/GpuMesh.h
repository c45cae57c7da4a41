#pragma once
// Triangles on the GPU: one vertex array with positions, normals and texture
// coordinates, indexed, plus a per-instance buffer of placements so that many
// copies draw in one call.

#include <cstdint>
#include <vector>

#include "engine/render/ModelData.h"
#include "engine/render/gpu/GpuBuffer.h"

namespace wh {

// One drawn copy: where it stands, its colour and surface.
struct MeshInstance {
    glm::mat4 world{1.0F};
    Color color{1.0F, 1.0F, 1.0F, 1.0F};
    glm::vec4 surface{0.6F, 0.0F, 0.0F, 0.0F};  // roughness, metallic, unused, brake glow
};

class GpuMesh {
public:
    GpuMesh(const std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& indices);
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Draws every instance in one call; returns the triangles drawn.
    std::size_t draw(const MeshInstance* instances, std::size_t count) const;
    std::size_t triangles() const { return indexCount_ / 3; }

private:
    VertexArray vao_;
    GpuBuffer vertexBuffer_{GpuBuffer::Kind::Vertex};
    GpuBuffer indexBuffer_{GpuBuffer::Kind::Index};
    mutable GpuBuffer instanceBuffer_{GpuBuffer::Kind::Vertex};
    std::size_t indexCount_ = 0;
};

}  // namespace wh
