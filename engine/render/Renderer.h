#pragma once
// Draws one frame on the current OpenGL ES 3.0 context: the 3D view at the
// quality level's resolution scale and multisampling, scaled onto the
// target, then its world labels and the interface list at full size. It
// reads only these two. Given a frame rate to hold, it measures each frame
// and lets the view's resolution (and a multisampled level's smoothing)
// follow, inside the level; the interface stays at full size.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/EdgeSmoothing.h"
#include "engine/render/InterfaceList.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SceneView.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/ViewScaleController.h"
#include "engine/render/gpu/FrameTimer.h"
#include "engine/render/gpu/RenderTarget.h"
#include "platform/graphics.h"

namespace wh {

class Renderer {
public:
    // Nothing, with the reason, when a shader does not build.
    static std::unique_ptr<Renderer> create(const std::filesystem::path& contentDir, std::string& error);

    // Into the frame buffer target (0: the window's own) of width x height;
    // extra is painted last (the frame-time readout).
    void draw(const SceneView& view, const InterfaceList& ui, unsigned target, int width, int height,
              const InterfaceList& extra = {});

    // The frames a second to hold (0: none, the default: every frame at the
    // level's best, as pictures and tests want); adapt false measures the
    // frames but keeps the level's best.
    void holdFrameRate(int framesPerSecond, bool adapt);
    // The 3D view of the last frame.
    ViewResolution viewResolution() const { return viewResolution_; }
    bool viewSmoothed() const { return smoothed_; }
    // The last measured frame's drawing time, in milliseconds (0 while none was).
    double frameCostMs() const { return frameCostMs_; }
    FrameTimer::Method timing() const { return timer_.method(); }

    const RenderStats& stats() const { return stats_; }
    // The benchmark's per-pass times in stats(); each pass then waits for the GPU.
    void timePasses(bool on) { clock_.setEnabled(on); }
    GlyphAtlas& glyphs() { return ui_.glyphs(); }

private:
    explicit Renderer(const std::filesystem::path& contentDir);
    // The 3D view at the quality's scale, onto target.
    void drawScene(const SceneView& view, const RenderQuality& quality, unsigned target, int width, int height);
    // The measured frame to the controller; what the next frame draws with.
    void measured(std::chrono::steady_clock::time_point start);
    // The labels of places in the world, where the camera sees them.
    void addLabels(const SceneView& view, const RenderQuality& quality, int width, int height);

    SceneRenderer scene_;
    UiRenderer ui_;
    RenderTarget sceneTarget_;
    RenderTarget resolved_;
    EdgeSmoothing smoothing_;
    RenderStats stats_;
    PassClock clock_;
    FrameTimer timer_;
    ViewScaleController controller_;
    int framesPerSecond_ = 0;
    bool adapt_ = false;
    ViewResolution viewResolution_;
    bool smoothed_ = false;
    double gpuMs_ = 0.0;
    double frameCostMs_ = 0.0;
};

}  // namespace wh
