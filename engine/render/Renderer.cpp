#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/render/GlCheck.h"

namespace wh {

Renderer::Renderer(const std::filesystem::path& contentDir)
    : ui_(GlyphAtlas::findFont(contentDir), contentDir / "pictures") {}

std::unique_ptr<Renderer> Renderer::create(const std::filesystem::path& contentDir, std::string& error) {
    std::unique_ptr<Renderer> r(new Renderer(contentDir));
    const auto shaders = contentDir / "shaders";
    if (!r->scene_.init(shaders, error) || !r->ui_.init(shaders, error)) return nullptr;
    return r;
}

void Renderer::draw(const SceneView& view, const InterfaceList& ui, unsigned target, int width, int height,
                    const InterfaceList& extra) {
    stats_ = {};
    clock_.start();
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(view.background.r, view.background.g, view.background.b, 1.0F);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (view.hasCamera) {
        const RenderQuality quality = RenderQuality::ofLevel(view.qualityLevel);
        const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * quality.resolutionScale)));
        const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * quality.resolutionScale)));
        if (sceneTarget_.resize(w, h, quality.samples)) {
            const bool multisampled = sceneTarget_.samples() > 0 && resolved_.resize(w, h, 0);
            glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget_.framebuffer());
            scene_.draw(view, quality, w, h, multisampled, stats_, clock_);
            // A multisampled view resolves at its own size first, takes its
            // sky there, then scales onto the target.
            const RenderTarget* source = &sceneTarget_;
            if (multisampled) {
                glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget_.framebuffer());
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_.framebuffer());
                glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
                source = &resolved_;
                clock_.lap(RenderPass::Resolve, stats_);
                glBindFramebuffer(GL_FRAMEBUFFER, resolved_.framebuffer());
                glViewport(0, 0, w, h);
                scene_.drawSky(true, stats_);
                clock_.lap(RenderPass::Sky, stats_);
            }
            glBindFramebuffer(GL_READ_FRAMEBUFFER, source->framebuffer());
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
            glBlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                              w == width && h == height ? GL_NEAREST : GL_LINEAR);
            checkGl("scene");
            clock_.lap(RenderPass::Resolve, stats_);
        }
        const ViewCamera camera(view, static_cast<float>(width) / static_cast<float>(std::max(height, 1)),
                                quality.drawDistance);
        for (const WorldLabel& l : view.labels) {
            Vec2 at;
            if (!camera.project(l.position, static_cast<float>(width), static_cast<float>(height), at)) continue;
            UiCommand text;
            text.kind = UiCommand::Kind::Text;
            text.rect = ScreenRect{at.x, at.y, 0.0F, 0.0F};
            text.text = l.text;
            text.fontPixels = l.fontPixels;
            text.color = l.color;
            ui_.add(text);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    ui_.add(ui);
    ui_.add(extra);
    ui_.draw(width, height, stats_);
    clock_.lap(RenderPass::Interface, stats_);
}

}  // namespace wh
