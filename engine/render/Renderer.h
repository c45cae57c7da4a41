#pragma once
// Draws one frame on the current OpenGL ES 3.0 context: the 3D view at the
// quality level's resolution scale and multisampling, scaled onto the
// target, then its world labels and the interface list at full size. It
// reads only these two.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/InterfaceList.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SceneView.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/gpu/RenderTarget.h"

namespace wh {

class Renderer {
public:
    // Nothing, with the reason, when a shader does not build.
    static std::unique_ptr<Renderer> create(const std::filesystem::path& contentDir, std::string& error);

    // Into the frame buffer target (0: the window's own) of width x height;
    // extra is painted last (the frame-time readout).
    void draw(const SceneView& view, const InterfaceList& ui, unsigned target, int width, int height,
              const InterfaceList& extra = {});

    const RenderStats& stats() const { return stats_; }
    // The benchmark's per-pass times in stats(); each pass then waits for the GPU.
    void timePasses(bool on) { clock_.setEnabled(on); }
    GlyphAtlas& glyphs() { return ui_.glyphs(); }

private:
    explicit Renderer(const std::filesystem::path& contentDir);
    // The 3D view at the quality's scale, onto target.
    void drawScene(const SceneView& view, const RenderQuality& quality, unsigned target, int width, int height);
    // The labels of places in the world, where the camera sees them.
    void addLabels(const SceneView& view, const RenderQuality& quality, int width, int height);

    SceneRenderer scene_;
    UiRenderer ui_;
    RenderTarget sceneTarget_;
    RenderTarget resolved_;
    RenderStats stats_;
    PassClock clock_;
};

}  // namespace wh
