/*
 * Clears the target, draws the 3D view into an offscreen buffer of its own size, brings that onto
 * the target, then paints labels, the interface and the extra list over it in one go. While a
 * frame rate is held, the cost measured at the end of one draw feeds the controller, whose choice
 * sets the scale and multisampling of the next. The pass clock and the counters in stats_ run
 * through all of these steps.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/gpu/GlCheck.h"
#include "engine/render/gpu/PassState.h"
#include "platform/log.h"

namespace wh {

Renderer::Renderer(const std::filesystem::path& contentDir)
    : ui_(GlyphAtlas::findFont(contentDir), contentDir / "pictures") {}

std::unique_ptr<Renderer> Renderer::create(const std::filesystem::path& contentDir, std::string& error) {
    std::unique_ptr<Renderer> r(new Renderer(contentDir));
    const auto shaders = contentDir / "shaders";
    if (!r->scene_.init(shaders, error) || !r->ui_.init(shaders, error) || !r->smoothing_.init(shaders, error)) {
        return nullptr;
    }
    return r;
}

void Renderer::holdFrameRate(int framesPerSecond, bool adapt) {
    // Logged only on the change from no held rate to one, so later changes of rate stay quiet.
    if (framesPerSecond_ == 0 && framesPerSecond > 0) {
        logInfo(timer_.method() == FrameTimer::Method::Queries ? "render: frames timed by the GPU's timer queries"
                                                               : "render: frames timed by a fence after each frame");
    }
    if (adapt_ && !adapt) controller_.reset();
    framesPerSecond_ = framesPerSecond;
    adapt_ = adapt && framesPerSecond > 0;
}

void Renderer::draw(const SceneView& view, const InterfaceList& ui, unsigned target, int width, int height,
                    const InterfaceList& extra) {
    // The passes add to these figures, so they must start each frame from zero.
    stats_ = {};
    const auto start = std::chrono::steady_clock::now();
    if (framesPerSecond_ > 0) timer_.begin();
    clock_.start();
    PassState pass;
    pass.framebuffer = target;
    pass.width = width;
    pass.height = height;
    beginPass(pass, {Color{view.background.r, view.background.g, view.background.b, 1.0F}, true});
    if (view.hasCamera) {
        const RenderQuality quality = RenderQuality::ofLevel(view.qualityLevel);
        drawScene(view, quality, target, width, height);
        addLabels(view, quality, width, height);
    }
    // drawScene leaves its own framebuffers and size in use, so the target is bound again at full
    // size, this time without clearing what the view put there.
    beginPass(pass);
    ui_.add(ui);
    ui_.add(extra);
    ui_.draw(width, height, stats_);
    clock_.lap(RenderPass::Interface, stats_);
    if (framesPerSecond_ > 0) measured(start);
}

void Renderer::measured(std::chrono::steady_clock::time_point start) {
    // Queries answer a frame or two late: until then the last answer stands.
    if (const std::optional<double> gpu = timer_.end()) gpuMs_ = *gpu;
    // The calling thread's own time counts too: the software driver does its
    // vertex work there, and so may a phone's driver.
    const double cpu = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The larger of the two, not their sum, since both run side by side: 12 ms of GPU and 7 ms of
    // CPU count as 12, against a budget of 16.7 ms at 60 frames a second.
    frameCostMs_ = std::max(gpuMs_, cpu);
    if (adapt_) controller_.frame(frameCostMs_, 1000.0 / framesPerSecond_);
}

void Renderer::drawScene(const SceneView& view, const RenderQuality& quality, unsigned target, int width, int height) {
    controller_.setLevel(quality);
    const ViewScaleController::Choice choice =
        adapt_ ? controller_.choice() : ViewScaleController::Choice{quality.resolutionScale, quality.samples > 0};
    // At scale 0.75 a 1280x720 target gets a 960x540 view; the floor of 1 keeps a tiny target from
    // rounding to no pixels.
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * choice.scale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * choice.scale)));
    const ViewResolution before = viewResolution_;
    const bool smoothedBefore = smoothed_;
    viewResolution_ = {static_cast<int>(std::lround(choice.scale * 100.0F)), w, h};
    // Smoothing stands in for multisampling the controller has dropped; a level with no samples of
    // its own gets neither.
    smoothed_ = quality.samples > 0 && !choice.multisampled;
    if (adapt_ && (before.percent != viewResolution_.percent || smoothedBefore != smoothed_)) {
        logInfo("render: the 3D view at " + std::to_string(viewResolution_.percent) + "% (" + std::to_string(w) + "x" +
                std::to_string(h) + (smoothed_ ? ", edges smoothed" : "") + ") after frames of " +
                std::to_string(std::lround(frameCostMs_)) + " ms");
    }
    // Without a buffer the 3D view is skipped, and the target keeps the background colour draw()
    // cleared it to.
    if (!sceneTarget_.resize(w, h, choice.multisampled ? quality.samples : 0)) return;
    const bool multisampled = sceneTarget_.samples() > 0 && resolved_.resize(w, h, 0);
    PassState pass;
    pass.framebuffer = sceneTarget_.framebuffer();
    pass.width = w;
    pass.height = h;
    beginPass(pass);
    // With multisampled true the scene leaves its sky out, and drawSky below must add it after the
    // resolve.
    scene_.draw(view, quality, w, h, multisampled, stats_, clock_);
    // A multisampled view resolves at its own size first, takes its sky
    // there, then scales onto the target.
    if (smoothed_ && sceneTarget_.colorTexture() != 0) {
        smoothing_.draw(sceneTarget_, target, width, height, stats_);
        clock_.lap(RenderPass::Resolve, stats_);
        return;
    }
    const RenderTarget* source = &sceneTarget_;
    if (multisampled) {
        // OpenGL ES 3.0 copies out of a multisampled framebuffer only between equal rectangles, so
        // the scaling needs a second blit.
        blit(sceneTarget_.framebuffer(), w, h, resolved_.framebuffer(), w, h);
        source = &resolved_;
        clock_.lap(RenderPass::Resolve, stats_);
        pass.framebuffer = resolved_.framebuffer();
        // drawSky draws into whatever framebuffer is bound, so the resolved one has to be bound
        // first.
        beginPass(pass);
        scene_.drawSky(true, stats_);
        clock_.lap(RenderPass::Sky, stats_);
    }
    blit(source->framebuffer(), w, h, target, width, height);
    checkGl("scene");
    clock_.lap(RenderPass::Resolve, stats_);
}

void Renderer::addLabels(const SceneView& view, const RenderQuality& quality, int width, int height) {
    // Built from the full target size, not the scaled view's, so labels land in the same pixels as
    // the interface whatever the scale.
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

}  // namespace wh
