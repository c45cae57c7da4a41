#pragma once
// Text as coverage masks, rendered with SDL2_ttf from one font file and kept
// while it is in use, so that a label is rasterised once, not every frame.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

struct _TTF_Font;

namespace wh {

struct TextMask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;  // width * height, 0..255
};

class FontCache {
public:
    // The font to use: content/fonts/*.ttf when the content has one, else a
    // system font (DejaVu Sans).
    static std::filesystem::path findFont(const std::filesystem::path& contentDir);

    explicit FontCache(std::filesystem::path fontFile);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    bool usable() const { return usable_; }
    const std::filesystem::path& fontFile() const { return fontFile_; }

    // The text at pixels high, wrapped at wrapWidth (0: one line). Empty
    // when the font cannot be used.
    const TextMask& text(const std::string& text, int pixels, int wrapWidth);
    // Call once per drawn frame: forgets texts not used for a while.
    void endFrame();

private:
    _TTF_Font* font(int pixels);

    using Key = std::tuple<std::string, int, int>;
    struct Entry {
        TextMask mask;
        long lastUsed = 0;
    };
    std::filesystem::path fontFile_;
    bool usable_ = false;
    bool reported_ = false;
    std::map<int, _TTF_Font*> fonts_;
    std::map<Key, Entry> texts_;
    long frame_ = 0;
    TextMask empty_;
};

}  // namespace wh
