#pragma once
// One whole frame on the GPU: what the frame shows, built from the scene,
// drawn by the renderer from its scene view and interface list. The window
// and the screenshot command draw through it.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/window/FrameBuilder.h"
#include "engine/window/ShownFrame.h"

namespace wh {

class FrameRenderer {
public:
    // On the current GL context; nothing, with the reason, when the renderer
    // cannot start.
    static std::unique_ptr<FrameRenderer> create(const std::filesystem::path& contentDir,
                                                 const ScreenOverlays* overlays, std::string& error);

    // Draws the engine's live scene into the frame buffer target (0: the
    // window's) of width x height. extra is painted last (the frame-time readout).
    void render(Engine& engine, const ScreenState& state, unsigned target, int width, int height,
                const InterfaceList& extra = {});

    // What the last frame showed: the pointer hits against this.
    const ShownFrame& lastShown() const { return shown_; }
    Renderer& renderer() { return *renderer_; }

private:
    FrameRenderer(std::unique_ptr<Renderer> renderer, const ScreenOverlays* overlays)
        : builder_(overlays), renderer_(std::move(renderer)) {}

    FrameBuilder builder_;
    std::unique_ptr<Renderer> renderer_;
    ShownFrame shown_;
};

}  // namespace wh
