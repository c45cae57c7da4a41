/*
 * Holds one indexed triangle mesh and draws many copies of it in a single call. The constructor
 * uploads vertices and indices once and describes both buffers to the vertex array. Each draw then
 * streams only the placements, whose layout was already set up.
 */
#include "engine/render/GpuMesh.h"

#include <cstddef>

namespace wh {

namespace {
// Attribute locations shared with the shaders (scene.vert, shadow.vert).
constexpr unsigned kPosition = 0;
constexpr unsigned kNormal = 1;
constexpr unsigned kUv = 2;
constexpr unsigned kWorld = 3;  // four columns: 3..6
constexpr unsigned kColor = 7;
constexpr unsigned kSurface = 8;

// A matrix attribute takes one location per column, so each column needs its own byte offset:
// column(2) lies 32 bytes past the start of world.
std::size_t column(std::size_t c) { return offsetof(MeshInstance, world) + c * sizeof(glm::vec4); }
}  // namespace

GpuMesh::GpuMesh(const std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& indices)
    : indexCount_(indices.size()) {
    vertexBuffer_.upload(vertices.data(), vertices.size() * sizeof(MeshVertex));
    vao_.attributes(vertexBuffer_, sizeof(MeshVertex),
                    {{kPosition, 3, offsetof(MeshVertex, position)},
                     {kNormal, 3, offsetof(MeshVertex, normal)},
                     {kUv, 2, offsetof(MeshVertex, uv)}});
    indexBuffer_.upload(indices.data(), indices.size() * sizeof(std::uint32_t));
    vao_.indices(indexBuffer_);
    vao_.attributes(instanceBuffer_, sizeof(MeshInstance),
                    {{kWorld, 4, column(0)},
                     {kWorld + 1, 4, column(1)},
                     {kWorld + 2, 4, column(2)},
                     {kWorld + 3, 4, column(3)},
                     {kColor, 4, offsetof(MeshInstance, color)},
                     {kSurface, 4, offsetof(MeshInstance, surface)}},
                    true);
}

std::size_t GpuMesh::draw(const MeshInstance* instances, std::size_t count) const {
    // With no copies or no indices, nothing is streamed and 0 is returned.
    if (count == 0 || indexCount_ == 0) return 0;
    instanceBuffer_.stream(instances, count * sizeof(MeshInstance));
    vao_.drawIndexed(indexCount_, count);
    // 36 indices are 12 triangles, so 10 copies report 120.
    return indexCount_ / 3 * count;
}

}  // namespace wh
