#pragma once
// Vertex and index data on the GPU, and the vertex array that tells the
// shaders' attribute locations where in which buffer to read. Drawing goes
// through the vertex array: triangles, from a range of vertices or indexed
// and instanced.

#include <cstddef>
#include <initializer_list>

namespace wh {

class GpuBuffer {
public:
    enum class Kind { Vertex, Index };
    explicit GpuBuffer(Kind kind);
    ~GpuBuffer();
    GpuBuffer(const GpuBuffer&) = delete;
    GpuBuffer& operator=(const GpuBuffer&) = delete;

    // Data written once and drawn many times.
    void upload(const void* data, std::size_t bytes);
    // Data written again every frame: the store grows when it must and is
    // written over otherwise.
    void stream(const void* data, std::size_t bytes);
    unsigned id() const { return id_; }

private:
    Kind kind_;
    unsigned id_ = 0;
    std::size_t capacity_ = 0;
};

// One attribute: `components` floats at `offset` in each element of the buffer.
struct VertexAttribute {
    unsigned location = 0;
    int components = 0;
    std::size_t offset = 0;
};

class VertexArray {
public:
    VertexArray();
    ~VertexArray();
    VertexArray(const VertexArray&) = delete;
    VertexArray& operator=(const VertexArray&) = delete;

    // Attributes read from buffer, one element of stride bytes per vertex, or
    // per instance when perInstance.
    void attributes(const GpuBuffer& buffer, std::size_t stride, std::initializer_list<VertexAttribute> list,
                    bool perInstance = false);
    void indices(const GpuBuffer& buffer);

    // Triangles of count vertices from first.
    void draw(std::size_t first, std::size_t count) const;
    // Triangles of indexCount 32-bit indices, instances times.
    void drawIndexed(std::size_t indexCount, std::size_t instances) const;

private:
    unsigned id_ = 0;
};

}  // namespace wh
