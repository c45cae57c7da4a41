/*
 * Turns a string into an alpha mask and remembers it under its text, pixel size and wrap width. A
 * request that misses the cache opens the font at that size if needed, renders the string in white
 * and keeps just the alpha of the result. Fonts stay open until destruction, while masks age by a
 * frame counter that endFrame() advances; without that call no mask is dropped.
 */
#include "engine/window/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/log.h"

namespace wh {

namespace {
constexpr long kKeepFrames = 120;  // a text unused this long is dropped
constexpr int kMinPixels = 4;
constexpr int kMaxPixels = 256;

const char* const kSystemFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
};
}  // namespace

std::filesystem::path FontCache::findFont(const std::filesystem::path& contentDir) {
    std::error_code ec;
    const auto fonts = contentDir / "fonts";
    if (std::filesystem::is_directory(fonts, ec)) {
        std::vector<std::filesystem::path> found;
        for (const auto& e : std::filesystem::directory_iterator(fonts, ec)) {
            if (e.path().extension() == ".ttf") found.push_back(e.path());
        }
        // Directory iteration has no set order; sorting makes the choice repeatable when several
        // fonts are present.
        std::sort(found.begin(), found.end());
        if (!found.empty()) return found.front();
    }
    for (const char* f : kSystemFonts) {
        if (std::filesystem::exists(f, ec)) return f;
    }
    // None exists: a path is still returned, so that font() has a file to name when opening fails.
    return kSystemFonts[0];
}

FontCache::FontCache(std::filesystem::path fontFile) : fontFile_(std::move(fontFile)) {
    if (TTF_Init() != 0) {
        logError(std::string("window: the text library did not start (") + TTF_GetError() + "); labels are not drawn");
        return;
    }
    usable_ = true;
}

FontCache::~FontCache() {
    // Fonts must be closed before TTF_Quit() shuts the library down; sizes that failed to open are
    // held as null.
    for (auto& [size, f] : fonts_) {
        if (f != nullptr) TTF_CloseFont(f);
    }
    if (usable_) TTF_Quit();
}

TTF_Font* FontCache::font(int pixels) {
    auto it = fonts_.find(pixels);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontFile_.string().c_str(), pixels);
    if (f == nullptr && !reported_) {
        reported_ = true;
        logError("window: cannot open the font " + fontFile_.string() + " (" + TTF_GetError() +
                 "); install fonts-dejavu-core or put a .ttf file in content/fonts");
    }
    if (f != nullptr) TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER);
    // A failed size is stored as null too, so later requests do not try the file again.
    fonts_[pixels] = f;
    return f;
}

const TextMask& FontCache::text(const std::string& text, int pixels, int wrapWidth) {
    if (!usable_ || text.empty()) return empty_;
    // Clamped before the key is built, so sizes 300 and 256 share one entry.
    pixels = std::clamp(pixels, kMinPixels, kMaxPixels);
    wrapWidth = std::max(0, wrapWidth);
    Key key{text, pixels, wrapWidth};
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.mask;
    }
    Entry entry;
    entry.lastUsed = frame_;
    if (TTF_Font* f = font(pixels)) {
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* s = wrapWidth > 0
                             ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, static_cast<Uint32>(wrapWidth))
                             : TTF_RenderUTF8_Blended(f, text.c_str(), white);
        if (s != nullptr) {
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            if (argb != nullptr) {
                TextMask& m = entry.mask;
                m.width = argb->w;
                m.height = argb->h;
                m.coverage.resize(static_cast<std::size_t>(m.width) * static_cast<std::size_t>(m.height));
                SDL_LockSurface(argb);
                for (int y = 0; y < m.height; ++y) {
                    // Rows are stepped by pitch, in bytes, since a surface row may be padded
                    // beyond its width.
                    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                                      static_cast<std::ptrdiff_t>(y) * argb->pitch);
                    for (int x = 0; x < m.width; ++x) {
                        m.coverage[static_cast<std::size_t>(y) * m.width + x] = static_cast<std::uint8_t>(row[x] >> 24);
                    }
                }
                SDL_UnlockSurface(argb);
                SDL_FreeSurface(argb);
            }
        }
    }
    // A failed render is cached too, as an empty mask. Map nodes do not move, so the returned
    // reference holds until endFrame() erases the entry.
    return texts_.emplace(std::move(key), std::move(entry)).first->second.mask;
}

void FontCache::endFrame() {
    ++frame_;
    for (auto it = texts_.begin(); it != texts_.end();) {
        // A text last used in frame 10 stays while the counter is at most 130 and goes at 131.
        it = frame_ - it->second.lastUsed > kKeepFrames ? texts_.erase(it) : std::next(it);
    }
}

}  // namespace wh
