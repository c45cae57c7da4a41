#pragma once
// Text on the GPU: glyphs rendered once by SDL2_ttf at each pixel size and
// packed into one texture, then laid out into quads (wrapped and centred
// line by line). The atlas also holds a white texel for plain fills.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/ScreenRect.h"
#include "engine/render/gpu/GpuTexture.h"

struct _TTF_Font;

namespace wh {

class GlyphAtlas {
public:
    static constexpr int kSize = 2048;

    // The font: the one the content carries, so every platform sets text alike.
    static std::filesystem::path findFont(const std::filesystem::path& contentDir);

    explicit GlyphAtlas(std::filesystem::path fontFile);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    bool usable() const { return usable_; }
    const std::filesystem::path& fontFile() const { return fontFile_; }
    unsigned texture() const { return texture_.id(); }
    // Where the white texel is, in texture coordinates.
    Vec2 whiteUv() const;

    struct Quad {
        ScreenRect rect;  // relative to the text's top left
        Vec2 uv0;
        Vec2 uv1;
    };
    struct Layout {
        std::vector<Quad> quads;
        float width = 0.0F;
        float height = 0.0F;
    };
    // The text at pixels high, wrapped at wrapWidth (0: one line per line of
    // the text), each line centred. Empty when the font cannot be used.
    void layout(const std::string& text, int pixels, float wrapWidth, Layout& out);

private:
    struct Glyph {
        Vec2 uv0{0.0F};
        Vec2 uv1{0.0F};
        int width = 0;
        int height = 0;
        int offset = 0;  // of the picture from the pen
        int advance = 0;
    };
    using Text = std::vector<std::uint32_t>;           // code points
    using Line = std::pair<std::size_t, std::size_t>;  // a range of them
    _TTF_Font* font(int pixels);
    float widthOf(_TTF_Font* f, int pixels, const Text& text, std::size_t from, std::size_t to);
    std::vector<Line> breakLines(_TTF_Font* f, int pixels, const Text& text, float wrapWidth);
    void placeLine(_TTF_Font* f, int pixels, const Text& text, Line line, Vec2 pen, Layout& out);
    const Glyph& glyph(int pixels, std::uint32_t codepoint);
    bool place(int w, int h, int& x, int& y);
    void clear();

    std::filesystem::path fontFile_;
    bool usable_ = false;
    bool reported_ = false;
    std::map<int, _TTF_Font*> fonts_;
    std::map<std::pair<int, std::uint32_t>, Glyph> glyphs_;
    GpuTexture texture_;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
};

}  // namespace wh
