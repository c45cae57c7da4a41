/*
 * Turns interface commands into triangles in one vertex list, split into batches where the texture
 * changes, so that drawing order is kept. add() picks a builder by the command's kind, and each
 * builder calls use() for its texture before pushing vertices, because a batch is only a texture
 * and the index of its first vertex. draw() first renders pending backdrops through the same two
 * lists, which makeBackdrops() sets aside and puts back, then draws the frame and empties them.
 * init() has to succeed before draw(), which needs its program and vertex layout.
 */
#include "engine/render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "engine/render/TextFit.h"
#include "engine/render/gpu/GlCheck.h"
#include "engine/render/gpu/PassState.h"

namespace wh {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kRoundSegments = 64;
constexpr int kLargestBackdrop = 4096;  // pixels a side

// The convex polygon cut at the rectangle's four edges.
std::vector<Vec2> clipped(std::vector<Vec2> poly, const ScreenRect& r) {
    // Each cut keeps the corners inside one edge and adds a point where a side crosses it, so a
    // square losing one corner becomes five points. A polygon wholly outside comes out empty, and
    // later cuts leave it so.
    auto cut = [&](auto inside, auto cross) {
        std::vector<Vec2> out;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const Vec2 a = poly[i];
            const Vec2 b = poly[(i + 1) % poly.size()];
            if (inside(a)) out.push_back(a);
            if (inside(a) != inside(b)) out.push_back(cross(a, b));
        }
        poly = std::move(out);
    };
    // The division is sound because a crossing is only asked for when one end is inside and the
    // other is not, so their coordinates differ.
    auto atX = [](float x) { return [x](Vec2 a, Vec2 b) { return a + (b - a) * ((x - a.x) / (b.x - a.x)); }; };
    auto atY = [](float y) { return [y](Vec2 a, Vec2 b) { return a + (b - a) * ((y - a.y) / (b.y - a.y)); }; };
    cut([&](Vec2 p) { return p.x >= r.x; }, atX(r.x));
    cut([&](Vec2 p) { return p.x <= r.right(); }, atX(r.right()));
    cut([&](Vec2 p) { return p.y >= r.y; }, atY(r.y));
    cut([&](Vec2 p) { return p.y <= r.bottom(); }, atY(r.bottom()));
    return poly;
}

float px(float v) { return std::round(v); }

// Rounds the edges, not the size, so rectangles that share an edge still share it afterwards. With
// x 10.4 and width 10.2 the right edge 20.6 becomes 21 and the width 11; rounding the width by
// itself would end at 20.
ScreenRect snapped(const ScreenRect& r) {
    const float x0 = px(r.x);
    const float y0 = px(r.y);
    return {x0, y0, px(r.right()) - x0, px(r.bottom()) - y0};
}

struct UvWindow {
    Vec2 lo{0.0F, 0.0F};
    Vec2 hi{1.0F, 1.0F};
};

// A picture keeps its shape: it covers its rectangle, and what overflows is
// cut evenly from two edges (a mission's picture on a tile or a whole screen).
// Shapes within a few percent are simply stretched.
UvWindow covering(float pictureAspect, const ScreenRect& r) {
    constexpr float kSameShape = 0.02F;
    UvWindow w;
    // Without a usable aspect or at least a pixel each way the whole picture is used, which also
    // keeps the divisions below away from zero.
    if (pictureAspect <= 0.0F || r.w < 1.0F || r.h < 1.0F) return w;
    const float ratio = (r.w / r.h) / pictureAspect;  // above 1: the rectangle is wider
    if (std::fabs(ratio - 1.0F) < kSameShape) return w;
    if (ratio > 1.0F) {
        // A square picture on 200 x 100 has ratio 2 and cut 0.25, so its rows from 0.25 to 0.75
        // show.
        const float cut = 0.5F * (1.0F - 1.0F / ratio);
        w.lo.y = cut;
        w.hi.y = 1.0F - cut;
    } else {
        const float cut = 0.5F * (1.0F - ratio);
        w.lo.x = cut;
        w.hi.x = 1.0F - cut;
    }
    return w;
}

}  // namespace

UiRenderer::UiRenderer(const std::filesystem::path& fontFile, const std::filesystem::path& pictureDir)
    : glyphs_(fontFile), pictures_(pictureDir) {}

bool UiRenderer::init(const std::filesystem::path& shaderDir, std::string& error) {
    if (!program_.load(shaderDir, "ui", error)) return false;
    screen_ = program_.uniform("uScreen");
    texture_ = program_.uniform("uTexture");
    // Locations, component counts and offsets mirror Vertex, so a change to that struct has to be
    // carried over here.
    vao_.attributes(
        buffer_, sizeof(Vertex),
        {{0, 2, offsetof(Vertex, position)}, {1, 2, offsetof(Vertex, uv)}, {2, 4, offsetof(Vertex, color)}});
    return true;
}

void UiRenderer::use(unsigned texture) {
    // Only the last batch is continued. Going back to an earlier one with the same texture would
    // put new vertices beneath what was added since.
    if (!batches_.empty() && batches_.back().texture == texture) return;
    batches_.push_back({texture, vertices_.size()});
}

void UiRenderer::rect(const ScreenRect& r, Vec2 uv0, Vec2 uv1, const Color& c) {
    const Vec2 a{r.x, r.y}, b{r.right(), r.y}, d{r.x, r.bottom()}, e{r.right(), r.bottom()};
    vertex(a, uv0, c);
    vertex(b, {uv1.x, uv0.y}, c);
    vertex(e, uv1, c);
    vertex(a, uv0, c);
    vertex(e, uv1, c);
    vertex(d, {uv0.x, uv1.y}, c);
}

void UiRenderer::triangle(Vec2 a, Vec2 b, Vec2 c, const Color& color) {
    for (const Vec2 p : {a, b, c}) {
        // Without a picture every corner gets the same atlas coordinate, so the texture stays
        // constant and only the colour varies.
        Vec2 uv = glyphs_.whiteUv();
        if (pictureRect_ != nullptr) {
            const ScreenRect& r = *pictureRect_;
            uv = {(p.x - r.x) / std::max(r.w, 1e-3F), (p.y - r.y) / std::max(r.h, 1e-3F)};
        }
        vertex(p, uv, color);
    }
}

void UiRenderer::add(const std::vector<UiCommand>& commands) {
    for (const UiCommand& c : commands) add(c);
}

void UiRenderer::add(const UiCommand& c) {
    // A fully transparent command adds no vertices and opens no batch.
    if (c.color.a <= 0.0F) return;
    switch (c.kind) {
        case UiCommand::Kind::Fill:
            fill(c);
            break;
        case UiCommand::Kind::Frame:
            frame(c);
            break;
        case UiCommand::Kind::Text:
            text(c);
            break;
        case UiCommand::Kind::Wheel:
            wheel(c);
            break;
        case UiCommand::Kind::Line:
            line(c);
            break;
        case UiCommand::Kind::Shape:
            shape(c);
            break;
        case UiCommand::Kind::Backdrop:
            backdrop(c);
            break;
    }
}

void UiRenderer::fill(const UiCommand& c) {
    const float amount = std::clamp(c.fill, 0.0F, 1.0F);
    if (amount <= 0.0F) return;
    const ScreenRect r = snapped(c.rect);
    const unsigned picture = pictures_.get(c.picture);
    // A picture id of 0 means there is none to draw, and the fill falls back to plain colour from
    // the atlas.
    use(picture != 0 ? picture : glyphs_.texture());
    // A full radial fill is the whole rectangle, so it takes this path too and needs no sector.
    if (c.fillMethod == ImageFill::Horizontal || amount >= 1.0F) {
        const ScreenRect part{r.x, r.y, px(r.w * amount), r.h};
        if (picture != 0) {
            const UvWindow w = covering(pictures_.aspect(c.picture), r);
            // The texture window is cut by the same share as the rectangle, so a partial fill
            // uncovers the picture instead of squeezing it: at 0.25 the left quarter of the window
            // shows.
            rect(part, w.lo, {w.lo.x + (w.hi.x - w.lo.x) * amount, w.hi.y}, c.color);
        } else {
            plain(part, c.color);
        }
        return;
    }
    // Radial: a sector growing clockwise from the top, its edge on the rectangle.
    const Vec2 mid = r.centre();
    // Angles start at the top and grow clockwise, so an amount of 0.25 ends at a quarter turn,
    // pointing right.
    const float limit = amount * 2.0F * kPi;
    std::vector<float> angles;
    for (int i = 0; i <= kRoundSegments; ++i) angles.push_back(limit * static_cast<float>(i) / kRoundSegments);
    // Rectangle corners inside the sector become extra angles; without them a triangle between two
    // neighbouring angles would slice the corner off.
    for (const Vec2 corner : {Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}, Vec2{-1, -1}}) {
        float a = std::atan2(corner.x * r.w, -corner.y * r.h);
        if (a < 0.0F) a += 2.0F * kPi;
        if (a < limit) angles.push_back(a);
    }
    // Neighbouring angles form the triangles, so the corners must be sorted in among the even
    // steps.
    std::sort(angles.begin(), angles.end());
    auto edge = [&](float a) {
        const Vec2 dir{std::sin(a), -std::cos(a)};
        // The ray ends at whichever side it meets first. A direction almost parallel to a side
        // gets a huge distance there, so the other side decides.
        const float tx = std::fabs(dir.x) > 1e-6F ? r.w * 0.5F / std::fabs(dir.x) : 1e9F;
        const float ty = std::fabs(dir.y) > 1e-6F ? r.h * 0.5F / std::fabs(dir.y) : 1e9F;
        return mid + dir * std::min(tx, ty);
    };
    // This points at a local rectangle, so it has to be cleared before returning; it also must not
    // affect the triangles of later commands.
    pictureRect_ = picture != 0 ? &r : nullptr;
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) triangle(mid, edge(angles[i]), edge(angles[i + 1]), c.color);
    pictureRect_ = nullptr;
}

void UiRenderer::frame(const UiCommand& c) {
    const ScreenRect r = snapped(c.rect);
    const float t = std::max(1.0F, px(c.thickness));
    use(glyphs_.texture());
    plain({r.x, r.y, r.w, t}, c.color);
    plain({r.x, r.bottom() - t, r.w, t}, c.color);
    // The side bars fit between the top and bottom ones, so a see-through colour is not blended
    // twice at the corners.
    plain({r.x, r.y + t, t, r.h - 2.0F * t}, c.color);
    plain({r.right() - t, r.y + t, t, r.h - 2.0F * t}, c.color);
}

void UiRenderer::text(const UiCommand& c) {
    const float wrap = c.rect.w >= 1.0F ? px(c.rect.w) : 0.0F;
    int pixels = static_cast<int>(px(c.fontPixels));
    // Shrinking needs both a least size and a width to wrap at; otherwise the text is drawn at the
    // size asked for.
    if (c.leastPixels > 0.0F && wrap > 0.0F) {
        pixels = fitTextPixels(pixels, static_cast<int>(px(c.leastPixels)), wrap, px(c.rect.h), [&](int p) {
            glyphs_.layout(c.text, p, wrap, layout_);
            return Vec2{layout_.width, layout_.height};
        });
    }
    // Laid out again because layout_ holds the last size measured, not always the one chosen: from
    // 20 down to a least of 18, if nothing fits, 19 was measured last but 18 is returned.
    glyphs_.layout(c.text, pixels, wrap, layout_);
    if (layout_.quads.empty()) return;
    const Vec2 mid = c.rect.centre();
    // The block is centred, then its corner is rounded once, so all glyphs shift together and keep
    // their spacing.
    const float left = px(mid.x - layout_.width * 0.5F);
    const float top = px(mid.y - layout_.height * 0.5F);
    use(glyphs_.texture());
    for (const GlyphAtlas::Quad& q : layout_.quads) {
        rect({left + q.rect.x, top + q.rect.y, q.rect.w, q.rect.h}, q.uv0, q.uv1, c.color);
    }
}

// The wheel's picture on a square turned about its centre.
void UiRenderer::wheel(const UiCommand& c) {
    const Vec2 mid = c.rect.centre();
    const float radius = 0.5F * std::min(c.rect.w, c.rect.h);
    const unsigned picture = pictures_.get(c.picture);
    if (radius < 2.0F || picture == 0) return;
    use(picture);
    // A full turn value of 1 is a quarter circle, clockwise on a screen whose y runs down; values
    // beyond that are held there.
    const float angle = std::clamp(c.turn, -1.0F, 1.0F) * 0.5F * kPi;
    const float cs = std::cos(angle);
    const float sn = std::sin(angle);
    // Only the position is rotated; texture coordinates stay with their corner, so the picture
    // turns with the square.
    auto corner = [&](float u, float v) {
        const Vec2 p{u * radius, v * radius};
        vertex(mid + Vec2{p.x * cs - p.y * sn, p.x * sn + p.y * cs}, {(u + 1.0F) * 0.5F, (v + 1.0F) * 0.5F}, c.color);
    };
    for (const Vec2 uv : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) {
        corner(uv.x, uv.y);
    }
}

void UiRenderer::line(const UiCommand& c) {
    if (c.points.size() < 2) return;
    const Vec2 a = c.points[0];
    const Vec2 b = c.points[1];
    const float length = glm::length(b - a);
    const float half = 0.5F * std::max(1.0F, c.thickness);
    if (length < 1e-3F) return;
    // Perpendicular to the line and half its thickness long: from 0,0 to 10,0 with thickness 4 it
    // is 0,2. The length check above keeps this division from zero.
    const Vec2 across = Vec2{a.y - b.y, b.x - a.x} / length * half;
    use(glyphs_.texture());
    const Vec2 p0 = a + across, p1 = b + across, p2 = b - across, p3 = a - across;
    triangle(p0, p1, p2, c.color);
    triangle(p0, p2, p3, c.color);
}

void UiRenderer::shape(const UiCommand& c) {
    if (c.points.size() < 3) return;
    use(glyphs_.texture());
    // A fan from the first point, so four points give two triangles. The outline has to be convex,
    // or at least wholly visible from that point.
    for (std::size_t i = 1; i + 1 < c.points.size(); ++i) triangle(c.points[0], c.points[i], c.points[i + 1], c.color);
}

// The backdrop's picture on its corners, cut at the element's rectangle.
void UiRenderer::backdrop(const UiCommand& c) {
    if (c.points.size() != 4 || c.backdrop == nullptr) return;
    const Vec2 o = c.points[0];
    const Vec2 du = c.points[1] - o;  // along the picture's bottom edge
    const Vec2 dv = c.points[3] - o;  // up its left edge
    const float det = du.x * dv.y - du.y * dv.x;
    // The picture gets about one texel per screen pixel along its bottom edge, up to the cap.
    // Moving or turning the backdrop leaves this size alone; zooming changes it and causes a
    // redraw.
    const int size = std::min(static_cast<int>(std::lround(glm::length(du))), kLargestBackdrop);
    // A determinant near zero means the corners have collapsed to a line, and the coordinates
    // below would divide by it.
    if (std::fabs(det) < 1e-3F || size < 2) return;
    const Backdrop& b = keptBackdrop(c.backdrop, size, c.thickness);
    if (b.target.framebuffer() == 0) return;
    const std::vector<Vec2> poly = clipped(c.points, c.rect);
    if (poly.size() < 3) return;
    // Only the texture's id is recorded here; its content may not be drawn until draw() runs
    // makeBackdrops().
    use(b.target.texture());
    // The picture's own square: its bottom left at 0,0 (its texture's first row is its bottom).
    auto uv = [&](Vec2 p) {
        const Vec2 d = p - o;
        // Solves d = u * du + v * dv, so points made by the cut get matching coordinates even on
        // turned or slanted corners: o gives 0,0 and o + du gives 1,0.
        return Vec2{(d.x * dv.y - d.y * dv.x) / det, (du.x * d.y - du.y * d.x) / det};
    };
    for (std::size_t i = 1; i + 1 < poly.size(); ++i) {
        for (const Vec2 p : {poly[0], poly[i], poly[i + 1]}) vertex(p, uv(p), c.color);
    }
}

UiRenderer::Backdrop& UiRenderer::keptBackdrop(const std::shared_ptr<const std::vector<Sketch::Stroke>>& strokes,
                                               int size, float unit) {
    Backdrop* found = nullptr;
    for (const auto& b : backdrops_) {
        // The address alone is not enough: once old strokes are freed, new ones may be allocated
        // at the same place, and the expired pointer tells them apart.
        if (b->key == strokes.get() && !b->strokes.expired()) found = b.get();
    }
    // Strokes replaced (a map in another cell) take over the picture of the ones they replace.
    for (const auto& b : backdrops_) {
        if (found == nullptr && b->strokes.expired()) found = b.get();
    }
    // Held by pointer, so references handed out earlier stay valid when the list grows.
    if (found == nullptr) found = backdrops_.emplace_back(std::make_unique<Backdrop>()).get();
    if (found->key != strokes.get() || found->strokes.expired()) {
        found->strokes = strokes;
        found->key = strokes.get();
        found->made = false;
    }
    // Stroke widths scale with unit, so a new unit needs a redraw even when the size is unchanged.
    if (found->target.size() != size || found->unit != unit) {
        found->made = false;
        found->unit = unit;
        found->target.resize(size);
    }
    found->used = true;
    return *found;
}

void UiRenderer::makeBackdrops(RenderStats& stats) {
    std::vector<Vertex> frameVertices;
    std::vector<Batch> frameBatches;
    // shape() and line() append to the member lists, so the frame's own vertices and batches are
    // set aside until the backdrops are done.
    std::swap(frameVertices, vertices_);
    std::swap(frameBatches, batches_);
    for (const auto& b : backdrops_) {
        const auto strokes = b->strokes.lock();
        if (b->made || strokes == nullptr || b->target.framebuffer() == 0) continue;
        b->made = true;
        const auto n = static_cast<float>(b->target.size());
        // Stroke points run from 0 to 1 with y up, while the builders work in pixels with y down:
        // 0.25,0.25 on 512 texels becomes 128,384.
        auto at = [n](Vec2 p) { return Vec2{p.x * n, (1.0F - p.y) * n}; };
        for (const Sketch::Stroke& s : *strokes) {
            UiCommand cmd;
            cmd.color = s.color;
            if (s.filled) {
                for (const Vec2 p : s.points) cmd.points.push_back(at(p));
                shape(cmd);
                continue;
            }
            cmd.thickness = s.width * b->unit;
            for (std::size_t i = 0; i + 1 < s.points.size(); ++i) {
                const Vec2 from = at(s.points[i]);
                const Vec2 to = at(s.points[i + 1]);
                const float length = glm::length(to - from);
                if (length < 1e-3F) continue;
                // Square ends half the thickness long, so that the lines of a path meet without a notch.
                const Vec2 along = (to - from) * (0.5F * cmd.thickness / length);
                cmd.points = {from - along, to + along};
                line(cmd);
            }
        }
        PassState pass;
        pass.framebuffer = b->target.framebuffer();
        pass.width = pass.height = b->target.size();
        pass.blend = PassState::Blend::Alpha;
        // See-through in the last strokes' colour (a map's many roads), so that smoothing at their edges does not
        // darken them.
        PassClear clear;
        const Color most = strokes->empty() ? Color{0.0F, 0.0F, 0.0F, 0.0F} : strokes->back().color;
        clear.color = Color{most.r, most.g, most.b, 0.0F};
        beginPass(pass, clear);
        drawBatches(n, n, stats);
        checkGl("backdrop picture");
        // Emptied so that the next backdrop does not draw these strokes again.
        vertices_.clear();
        batches_.clear();
    }
    std::swap(frameVertices, vertices_);
    std::swap(frameBatches, batches_);
}

void UiRenderer::drawBatches(float width, float height, RenderStats& stats) {
    if (vertices_.empty()) return;
    program_.use();
    program_.set(screen_, Vec2(width, height));
    program_.set(texture_, 0);
    buffer_.stream(vertices_.data(), vertices_.size() * sizeof(Vertex));
    for (std::size_t i = 0; i < batches_.size(); ++i) {
        // A batch ends where the next begins, and the last at the end of the list: starts 0, 6 and
        // 18 of 24 vertices give 6, 12 and 6.
        const std::size_t end = i + 1 < batches_.size() ? batches_[i + 1].first : vertices_.size();
        if (end == batches_[i].first) continue;
        GpuTexture::bind(0, batches_[i].texture);
        vao_.draw(batches_[i].first, end - batches_[i].first);
        ++stats.drawCalls;
        stats.triangles += (end - batches_[i].first) / 3;
    }
}

void UiRenderer::draw(int width, int height, RenderStats& stats) {
    // Read before makeBackdrops(), which begins passes on other framebuffers; the interface must
    // still land on the one the caller bound.
    const unsigned screen = boundFramebuffer();
    makeBackdrops(stats);
    if (!vertices_.empty()) {
        PassState pass;
        pass.framebuffer = screen;
        pass.width = width;
        pass.height = height;
        pass.blend = PassState::Blend::Alpha;
        beginPass(pass);
        drawBatches(static_cast<float>(width), static_cast<float>(height), stats);
        checkGl("user interface");
    }
    vertices_.clear();
    batches_.clear();
    // A backdrop no sketch showed this frame is let go with its picture.
    std::erase_if(backdrops_, [](const std::unique_ptr<Backdrop>& b) { return !b->used || b->strokes.expired(); });
    // Lowered for the next frame, where keptBackdrop() raises it again for each backdrop still
    // shown.
    for (const auto& b : backdrops_) b->used = false;
}

}  // namespace wh
