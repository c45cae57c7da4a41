#pragma once
// The user interface on the GPU in one batched pass: every fill, frame,
// text, line, shape and the steering wheel become triangles of one vertex
// buffer, drawn with the glyph atlas; only a picture of the content starts a
// new batch. A sketch's backdrop is drawn into a picture of its own once, and
// again only when its strokes are replaced or its size changes.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GlyphAtlas.h"
#include "engine/render/InterfaceList.h"
#include "engine/render/PictureCache.h"
#include "engine/render/RenderStats.h"
#include "engine/render/gpu/GpuBuffer.h"
#include "engine/render/gpu/PictureTarget.h"
#include "engine/render/gpu/ShaderProgram.h"

namespace wh {

class UiRenderer {
public:
    UiRenderer(const std::filesystem::path& fontFile, const std::filesystem::path& pictureDir);
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool init(const std::filesystem::path& shaderDir, std::string& error);
    GlyphAtlas& glyphs() { return glyphs_; }

    // Adds commands in drawing order; draw() puts them over the bound frame
    // buffer of width x height and starts the next frame's list.
    void add(const std::vector<UiCommand>& commands);
    void add(const UiCommand& command);
    void draw(int width, int height, RenderStats& stats);

private:
    struct Vertex {
        Vec2 position;
        Vec2 uv;
        Color color;
    };
    struct Batch {
        unsigned texture = 0;
        std::size_t first = 0;
    };
    struct Backdrop {
        std::weak_ptr<const std::vector<Sketch::Stroke>> strokes;
        const void* key = nullptr;
        float unit = 1.0F;  // screen pixels per reference pixel of the strokes' widths
        PictureTarget target;
        bool made = false;
        bool used = false;  // this frame; one not used is let go
    };

    void use(unsigned texture);
    void vertex(Vec2 p, Vec2 uv, const Color& c) { vertices_.push_back({p, uv, c}); }
    void rect(const ScreenRect& r, Vec2 uv0, Vec2 uv1, const Color& c);
    void plain(const ScreenRect& r, const Color& c) { rect(r, glyphs_.whiteUv(), glyphs_.whiteUv(), c); }
    void triangle(Vec2 a, Vec2 b, Vec2 c, const Color& color);
    void fill(const UiCommand& c);
    void frame(const UiCommand& c);
    void text(const UiCommand& c);
    void wheel(const UiCommand& c);
    void line(const UiCommand& c);
    void shape(const UiCommand& c);
    void backdrop(const UiCommand& c);
    Backdrop& keptBackdrop(const std::shared_ptr<const std::vector<Sketch::Stroke>>& strokes, int size, float unit);
    // Draws the backdrops not made yet into their pictures, before the frame's own pass.
    void makeBackdrops(RenderStats& stats);
    // The vertices gathered so far, by batch, into the pass begun.
    void drawBatches(float width, float height, RenderStats& stats);

    GlyphAtlas glyphs_;
    PictureCache pictures_;
    ShaderProgram program_;
    Uniform screen_;
    Uniform texture_;
    GpuBuffer buffer_{GpuBuffer::Kind::Vertex};
    VertexArray vao_;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<std::unique_ptr<Backdrop>> backdrops_;
    GlyphAtlas::Layout layout_;
    // While a picture is drawn, corners take texture coordinates from this rectangle.
    const ScreenRect* pictureRect_ = nullptr;
};

}  // namespace wh
