#pragma once
// One whole frame into a frame buffer: the draw list built from the scene,
// the 3D view, world labels, then the user interface. The window and the
// screenshot command draw through the same renderer.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/window/DrawList.h"
#include "engine/window/DrawListBuilder.h"
#include "engine/window/FontCache.h"
#include "engine/window/FrameBuffer.h"
#include "engine/window/Rasterizer.h"
#include "engine/window/UiPainter.h"

namespace wh {

class FrameRenderer {
public:
    FrameRenderer(const std::filesystem::path& fontFile, const LocalAdNetwork* ads, const LocalConsent* consent);

    // Draws the engine's live scene at the frame buffer's size. extra is
    // painted last (the frame-time readout).
    void render(Engine& engine, const ScreenState& state, FrameBuffer& target,
                const std::vector<UiCommand>& extra = {});

    // What the last frame showed: the pointer hits against this.
    const DrawList& lastList() const { return list_; }
    const Rasterizer& rasterizer() const { return rasterizer_; }
    FontCache& fonts() { return fonts_; }

private:
    FontCache fonts_;
    DrawListBuilder builder_;
    Rasterizer rasterizer_;
    UiPainter painter_;
    DrawList list_;
};

}  // namespace wh
