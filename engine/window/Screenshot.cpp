#include "engine/window/Screenshot.h"

#include "engine/core/Engine.h"
#include "engine/window/FrameRenderer.h"
#include "engine/window/PngWriter.h"

namespace wh {

bool Screenshot::take(Engine& engine, const LocalAdNetwork* ads, const LocalConsent* consent, int width, int height,
                      const std::filesystem::path& file, std::string& error) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        error = "a picture of " + std::to_string(width) + "x" + std::to_string(height) +
                " is not possible; use a size from 1x1 to 8192x8192";
        return false;
    }
    FrameRenderer renderer(FontCache::findFont(engine.contentDir()), ads, consent);
    FrameBuffer picture(width, height);
    renderer.render(engine, ScreenState{}, picture);
    return PngWriter::write(picture, file, error);
}

}  // namespace wh
