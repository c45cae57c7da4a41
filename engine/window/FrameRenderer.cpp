/*
 * Builds each frame into shown_ and then draws from it, so the kept frame matches the picture.
 */
#include "engine/window/FrameRenderer.h"

namespace wh {

std::unique_ptr<FrameRenderer> FrameRenderer::create(const std::filesystem::path& contentDir,
                                                     const ScreenOverlays* overlays, std::string& error) {
    auto renderer = Renderer::create(contentDir, error);
    if (!renderer) return nullptr;
    // The constructor is private, which rules out std::make_unique here.
    return std::unique_ptr<FrameRenderer>(new FrameRenderer(std::move(renderer), overlays));
}

void FrameRenderer::render(Engine& engine, const ScreenState& state, unsigned target, int width, int height,
                           const InterfaceList& extra) {
    // Must come before build(), which does not read model files itself.
    builder_.stockModels(engine);
    builder_.build(engine, width, height, state, shown_);
    renderer_->draw(shown_.scene, shown_.ui, target, width, height, extra);
}

}  // namespace wh
