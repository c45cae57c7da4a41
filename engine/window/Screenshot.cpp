/*
 * Draws one frame off screen at the requested size and saves it. The size is checked before any
 * GPU work, and a step that fails ends the call with false, leaving the reason in error for the
 * caller.
 */
#include "engine/window/Screenshot.h"

#include "engine/render/PngFile.h"
#include "engine/render/gpu/EglContext.h"
#include "engine/render/gpu/RenderTarget.h"
#include "engine/runtime/Engine.h"
#include "engine/window/FrameRenderer.h"

namespace wh {

bool Screenshot::take(Engine& engine, const ScreenOverlays* overlays, int width, int height, const ScreenShape& shape,
                      const std::filesystem::path& file, std::string& error) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        error = "a picture of " + std::to_string(width) + "x" + std::to_string(height) +
                " is not possible; use a size from 1x1 to 8192x8192";
        return false;
    }
    // The context comes first because the renderer and target need it for their GPU work. Being
    // declared first, it is also destroyed last, after both of them.
    auto context = EglContext::create(error);
    if (!context) return false;
    auto renderer = FrameRenderer::create(engine.contentDir(), overlays, error);
    if (!renderer) return false;
    RenderTarget target;
    if (!target.resize(width, height)) {
        error = "the GPU cannot draw a picture of " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    ScreenState state;
    state.shape = shape;
    renderer->render(engine, state, target.framebuffer(), width, height);
    Picture picture{width, height, target.readPixels()};
    return PngFile::write(picture, file, error);
}

}  // namespace wh
