#include "engine/window/FrameRenderer.h"

namespace wh {

FrameRenderer::FrameRenderer(const std::filesystem::path& fontFile, const LocalAdNetwork* ads,
                             const LocalConsent* consent)
    : fonts_(fontFile), builder_(ads, consent), painter_(fonts_) {}

void FrameRenderer::render(Engine& engine, const ScreenState& state, FrameBuffer& target,
                           const std::vector<UiCommand>& extra) {
    builder_.build(engine, target.width(), target.height(), state, list_);
    rasterizer_.draw(list_.scene, target);
    if (list_.scene.hasCamera) {
        for (const WorldLabel& l : list_.worldLabels) {
            Vec2 at;
            if (!rasterizer_.project(l.position, at)) continue;
            UiCommand text;
            text.kind = UiCommand::Kind::Text;
            text.rect = ScreenRect{at.x, at.y, 0.0F, 0.0F};
            text.text = l.text;
            text.fontPixels = l.fontPixels;
            text.color = l.color;
            painter_.paint(text, target);
        }
    }
    painter_.paint(list_.ui, target);
    painter_.paint(extra, target);
    fonts_.endFrame();
}

}  // namespace wh
