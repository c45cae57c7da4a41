/*
 * Owns GL buffers and vertex arrays and issues the draw calls. A buffer is filled first, then
 * attributes() and indices() record in the vertex array where to read, and the draws need nothing
 * but that array bound. Each VertexArray method unbinds the array before it returns, so that a
 * later bind of an index buffer cannot change what the array recorded.
 */
#include "engine/render/gpu/GpuBuffer.h"

#include <GLES3/gl3.h>

namespace wh {

namespace {

GLenum targetOf(GpuBuffer::Kind kind) {
    return kind == GpuBuffer::Kind::Index ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
}

// GL takes an offset into the bound buffer as a pointer.
const void* at(std::size_t offset) { return reinterpret_cast<const void*>(offset); }

}  // namespace

GpuBuffer::GpuBuffer(Kind kind) : kind_(kind) { glGenBuffers(1, &id_); }

GpuBuffer::~GpuBuffer() { glDeleteBuffers(1, &id_); }

void GpuBuffer::upload(const void* data, std::size_t bytes) {
    glBindBuffer(targetOf(kind_), id_);
    glBufferData(targetOf(kind_), static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
    capacity_ = bytes;
}

// The store never shrinks here: after 100 bytes, a call with 60 overwrites the first 60 and leaves
// the other 40 as they were, so the draw's count has to follow the new data.
void GpuBuffer::stream(const void* data, std::size_t bytes) {
    glBindBuffer(targetOf(kind_), id_);
    if (bytes > capacity_) {
        glBufferData(targetOf(kind_), static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
        capacity_ = bytes;
    } else {
        glBufferSubData(targetOf(kind_), 0, static_cast<GLsizeiptr>(bytes), data);
    }
}

VertexArray::VertexArray() { glGenVertexArrays(1, &id_); }

VertexArray::~VertexArray() { glDeleteVertexArrays(1, &id_); }

void VertexArray::attributes(const GpuBuffer& buffer, std::size_t stride, std::initializer_list<VertexAttribute> list,
                             bool perInstance) {
    glBindVertexArray(id_);
    // glVertexAttribPointer records the buffer bound at that moment, so vertex and instance data
    // can come from different buffers through separate calls.
    glBindBuffer(GL_ARRAY_BUFFER, buffer.id());
    for (const VertexAttribute& a : list) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), at(a.offset));
        if (perInstance) glVertexAttribDivisor(a.location, 1);
    }
    glBindVertexArray(0);
}

void VertexArray::indices(const GpuBuffer& buffer) {
    glBindVertexArray(id_);
    // The index buffer's binding belongs to the vertex array, which therefore has to be bound
    // before it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer.id());
    glBindVertexArray(0);
}

void VertexArray::draw(std::size_t first, std::size_t count) const {
    glBindVertexArray(id_);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
    glBindVertexArray(0);
}

void VertexArray::drawIndexed(std::size_t indexCount, std::size_t instances) const {
    glBindVertexArray(id_);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances));
    glBindVertexArray(0);
}

}  // namespace wh
