/*
 * Turns text into textured quads, drawing each glyph with SDL_ttf the first time it is needed and
 * keeping it in one shared texture. layout() decodes the UTF-8, breaks it into lines, measures
 * them and places their glyphs; measuring already goes through glyph(), so it fills the atlas too.
 * Glyphs are packed on shelves from the top down, and when no room is left the whole atlas is
 * cleared and filled again. If the library or the font fails to open, layouts stay empty.
 */
#include "engine/render/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/log.h"

namespace wh {

namespace {

constexpr int kMinPixels = 4;
constexpr int kMaxPixels = 256;
constexpr int kPadding = 1;

// The code points of UTF-8 text; a broken sequence reads as U+FFFD.
std::vector<std::uint32_t> codepoints(const std::string& text) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell how many bytes follow: 110 one, 1110 two, 11110 three.
        // Any other byte from 0x80 up cannot start a sequence and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        std::uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size() + (extra == 0 ? 1 : 0);
        for (int k = 1; ok && k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            ok = (n >> 6) == 2;
            // Each following byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 =
            // 0xE9.
            cp = (cp << 6) | (n & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a broken sequence only one byte is skipped, so a good character right behind it is
        // still read.
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

}  // namespace

std::filesystem::path GlyphAtlas::findFont(const std::filesystem::path& contentDir) {
    return contentDir / "fonts" / "sans.ttf";
}

GlyphAtlas::GlyphAtlas(std::filesystem::path fontFile)
    : fontFile_(std::move(fontFile)), texture_(TextureDesc{kSize, kSize}, nullptr) {
    clear();
    if (TTF_Init() != 0) {
        logError(std::string("render: the text library did not start (") + TTF_GetError() + "); labels are not drawn");
        return;
    }
    // Set only once the library runs: layout() does nothing without it, and the destructor calls
    // TTF_Quit only to match a successful start.
    usable_ = true;
}

GlyphAtlas::~GlyphAtlas() {
    for (auto& [size, f] : fonts_) {
        // Fonts must be closed before TTF_Quit. A size that failed to open is stored as null.
        if (f != nullptr) TTF_CloseFont(f);
    }
    if (usable_) TTF_Quit();
}

void GlyphAtlas::clear() {
    glyphs_.clear();
    // The white texels for fills sit in the top left corner.
    const std::vector<std::uint8_t> white(4 * 4 * 4, 255);
    texture_.write(0, 0, 4, 4, white.data());
    // The first shelf begins right of the white block, at x = 5, so that no glyph overwrites it.
    shelfX_ = 4 + kPadding;
    shelfY_ = 0;
    shelfHeight_ = 4;
}

// The middle of the 4 x 4 white block, so that filtering finds only white around it.
Vec2 GlyphAtlas::whiteUv() const { return Vec2(2.0F / kSize, 2.0F / kSize); }

TTF_Font* GlyphAtlas::font(int pixels) {
    auto it = fonts_.find(pixels);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontFile_.string().c_str(), pixels);
    if (f == nullptr && !reported_) {
        reported_ = true;
        logError("render: cannot open the font " + fontFile_.string() + " (" + TTF_GetError() +
                 "); labels are not drawn");
    }
    // A failure is stored as well, so the file is not tried again for that size; the error is
    // logged once for all sizes.
    fonts_[pixels] = f;
    return f;
}

// Puts a w x h picture on the current shelf, or opens a new one below the tallest picture so far.
// From a fresh atlas a 10 x 20 glyph lands at (5, 0), the next one at x = 16, and the next shelf
// starts at y = 21. False means that there is no room.
bool GlyphAtlas::place(int w, int h, int& x, int& y) {
    if (w + kPadding > kSize || h + kPadding > kSize) return false;
    if (shelfX_ + w + kPadding > kSize) {
        shelfY_ += shelfHeight_ + kPadding;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + kPadding > kSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

// The reference holds only until the next clear(), which a call for another glyph can cause when
// the atlas is full.
const GlyphAtlas::Glyph& GlyphAtlas::glyph(int pixels, std::uint32_t codepoint) {
    const auto key = std::make_pair(pixels, codepoint);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph g;
    TTF_Font* f = font(pixels);
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    if (f != nullptr && TTF_GlyphMetrics32(f, codepoint, &minX, &maxX, &minY, &maxY, &g.advance) == 0) {
        // Only a glyph that reaches left of the pen is shifted: minX -2 gives -2, minX 3 gives 0.
        g.offset = std::min(0, minX);
        // The space and the control codes below it get no picture, just their advance.
        SDL_Surface* s =
            codepoint > 0x20 ? TTF_RenderGlyph32_Blended(f, codepoint, SDL_Color{255, 255, 255, 255}) : nullptr;
        // On a little-endian machine this format lies in memory as R, G, B, A, which is why the
        // alpha is read from byte 3 below.
        SDL_Surface* argb = s != nullptr ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
        if (s != nullptr) SDL_FreeSurface(s);
        if (argb != nullptr) {
            int x = 0;
            int y = 0;
            if (!place(argb->w, argb->h, x, y)) {
                // Full: start again; the glyphs of this frame come back as they are asked for.
                clear();
                place(argb->w, argb->h, x, y);
            }
            std::vector<std::uint8_t> pixelsRgba(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h) *
                                                 4);
            SDL_LockSurface(argb);
            // Copied row by row, because the surface's pitch may be wider than its pixels while
            // the upload buffer is packed tight.
            for (int row = 0; row < argb->h; ++row) {
                const auto* src =
                    static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::ptrdiff_t>(row) * argb->pitch;
                for (int col = 0; col < argb->w; ++col) {
                    std::uint8_t* d = &pixelsRgba[(static_cast<std::size_t>(row) * static_cast<std::size_t>(argb->w) +
                                                   static_cast<std::size_t>(col)) *
                                                  4];
                    // The colour is plain white and the shape is in the alpha alone.
                    d[0] = d[1] = d[2] = 255;
                    d[3] = src[col * 4 + 3];
                }
            }
            SDL_UnlockSurface(argb);
            texture_.write(x, y, argb->w, argb->h, pixelsRgba.data());
            g.width = argb->w;
            g.height = argb->h;
            g.uv0 = Vec2(static_cast<float>(x) / kSize, static_cast<float>(y) / kSize);
            g.uv1 = Vec2(static_cast<float>(x + argb->w) / kSize, static_cast<float>(y + argb->h) / kSize);
            SDL_FreeSurface(argb);
        }
    }
    // Kept even without a picture, so that a missing glyph is not looked up each time.
    return glyphs_.emplace(key, g).first->second;
}

float GlyphAtlas::widthOf(TTF_Font* f, int pixels, const Text& text, std::size_t from, std::size_t to) {
    float w = 0.0F;
    for (std::size_t i = from; i < to; ++i) {
        float a = static_cast<float>(glyph(pixels, text[i]).advance);
        // No kerning before the first glyph: the character ahead of it is on another line.
        if (i > from && text[i - 1] != 0)
            a += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(f, text[i - 1], text[i]));
        w += a;
    }
    return w;
}

// Lines as ranges of code points: breaks at newlines, and at spaces when a
// word would pass the wrap width.
std::vector<GlyphAtlas::Line> GlyphAtlas::breakLines(TTF_Font* f, int pixels, const Text& text, float wrapWidth) {
    std::vector<Line> lines;
    std::size_t start = 0;
    // With <= a text ending in a newline still gets its last, empty line: "a" and a newline give
    // the ranges (0, 1) and (2, 2).
    while (start <= text.size()) {
        std::size_t end = start;
        std::size_t lastSpace = std::string::npos;
        while (end < text.size() && text[end] != '\n') {
            if (text[end] == ' ') lastSpace = end;
            // Breaks only inside a word that has a space before it on the line, so a single word
            // wider than wrapWidth runs over. A wrapWidth of 0 or less turns wrapping off.
            if (wrapWidth > 0.0F && lastSpace != std::string::npos && end > lastSpace &&
                widthOf(f, pixels, text, start, end + 1) > wrapWidth) {
                end = lastSpace;
                break;
            }
            ++end;
        }
        lines.emplace_back(start, end);
        if (end >= text.size()) break;
        // Steps over the newline or space that ended the line; it belongs to neither line.
        start = end + 1;
    }
    return lines;
}

void GlyphAtlas::placeLine(TTF_Font* f, int pixels, const Text& text, Line line, Vec2 pen, Layout& out) {
    for (std::size_t i = line.first; i < line.second; ++i) {
        // The pen must advance just as widthOf() measures, or the centred lines would be off.
        if (i > line.first) pen.x += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(f, text[i - 1], text[i]));
        const Glyph g = glyph(pixels, text[i]);  // a copy: the atlas may start again
        if (g.width > 0) {
            out.quads.push_back({ScreenRect{pen.x + static_cast<float>(g.offset), pen.y, static_cast<float>(g.width),
                                            static_cast<float>(g.height)},
                                 g.uv0, g.uv1});
        }
        pen.x += static_cast<float>(g.advance);
    }
}

void GlyphAtlas::layout(const std::string& text, int pixels, float wrapWidth, Layout& out) {
    out = Layout{};
    if (!usable_ || text.empty()) return;
    pixels = std::clamp(pixels, kMinPixels, kMaxPixels);
    TTF_Font* f = font(pixels);
    if (f == nullptr) return;
    const float lineSkip = static_cast<float>(TTF_FontLineSkip(f));
    const Text all = codepoints(text);
    const std::vector<Line> lines = breakLines(f, pixels, all, wrapWidth);
    std::vector<float> widths;
    widths.reserve(lines.size());
    for (const Line& l : lines) widths.push_back(widthOf(f, pixels, all, l.first, l.second));
    // breakLines() returns at least one line, so there is always a maximum to read.
    out.width = *std::max_element(widths.begin(), widths.end());
    // Three lines take two line skips plus one font height.
    out.height = lineSkip * static_cast<float>(lines.size() - 1) + static_cast<float>(TTF_FontHeight(f));
    for (std::size_t l = 0; l < lines.size(); ++l) {
        // Centres each line in the widest: a 60 wide line in a 100 wide layout starts at 20.
        placeLine(f, pixels, all, lines[l], Vec2((out.width - widths[l]) * 0.5F, lineSkip * static_cast<float>(l)),
                  out);
    }
}

}  // namespace wh
