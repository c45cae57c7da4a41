#pragma once
// One whole frame on the GPU: the draw list built from the scene, drawn by
// the renderer. The window and the screenshot command draw through it.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/window/DrawList.h"
#include "engine/window/DrawListBuilder.h"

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
                const std::vector<UiCommand>& extra = {});

    // What the last frame showed: the pointer hits against this.
    const DrawList& lastList() const { return list_; }
    Renderer& renderer() { return *renderer_; }

private:
    FrameRenderer(std::unique_ptr<Renderer> renderer, const ScreenOverlays* overlays)
        : builder_(overlays), renderer_(std::move(renderer)) {}

    DrawListBuilder builder_;
    std::unique_ptr<Renderer> renderer_;
    DrawList list_;
};

}  // namespace wh
