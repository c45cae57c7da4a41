/*
 * Uploads a mesh once and draws many copies of it with one instanced call. The constructor records
 * the whole layout in a vertex array: vertex data from a buffer filled there and then, instance
 * data from a second buffer that gets its storage at the first draw. After that, draw() only
 * refills the instance buffer and issues the call. All of this, the destructor included, needs a
 * current GL context.
 */
#include "engine/render/GpuMesh.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace wh {

namespace {
// Attribute locations shared with the shaders (scene.vert, shadow.vert).
constexpr GLuint kPosition = 0;
constexpr GLuint kNormal = 1;
constexpr GLuint kUv = 2;
constexpr GLuint kWorld = 3;  // four columns: 3..6
constexpr GLuint kColor = 7;
constexpr GLuint kSurface = 8;

const void* at(std::size_t offset) { return reinterpret_cast<const void*>(offset); }
}  // namespace

GpuMesh::GpuMesh(const std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& indices)
    : indexCount_(indices.size()) {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(kPosition);
    // An attribute pointer remembers the buffer bound to GL_ARRAY_BUFFER at this moment, so these
    // calls must come before the instance buffer is bound.
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), at(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), at(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), at(offsetof(MeshVertex, uv)));
    glGenBuffers(1, &indexBuffer_);
    // The vertex array keeps this binding, so draw() need not bind the indices again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);

    glGenBuffers(1, &instanceBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // A matrix takes four vec4 locations, one per column: column 2 goes to location 5, 32 bytes
    // into world.
    for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(kWorld + c);
        glVertexAttribPointer(kWorld + c, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              at(offsetof(MeshInstance, world) + c * sizeof(glm::vec4)));
        glVertexAttribDivisor(kWorld + c, 1);
    }
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), at(offsetof(MeshInstance, color)));
    glVertexAttribDivisor(kColor, 1);
    glEnableVertexAttribArray(kSurface);
    glVertexAttribPointer(kSurface, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), at(offsetof(MeshInstance, surface)));
    glVertexAttribDivisor(kSurface, 1);
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vao_);
}

std::size_t GpuMesh::draw(const MeshInstance* instances, std::size_t count) const {
    if (count == 0 || indexCount_ == 0) return 0;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto bytes = static_cast<GLsizeiptr>(count * sizeof(MeshInstance));
    // Storage is counted in instances and never shrinks: after a draw of 10, a draw of 4 reuses it
    // and a draw of 12 allocates anew.
    if (count > instanceCapacity_) {
        glBufferData(GL_ARRAY_BUFFER, bytes, instances, GL_STREAM_DRAW);
        instanceCapacity_ = count;
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances);
    }
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount_), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    glBindVertexArray(0);
    // 12 indices and 5 copies give 20 triangles.
    return indexCount_ / 3 * count;
}

}  // namespace wh
