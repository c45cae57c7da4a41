#pragma once
// What each quality level draws, from the lowest for weak phones to the
// highest: shadow-map size (0: no shadows), multisampling, how far the view
// reaches, the share of the screen's resolution the 3D view uses at best and
// the least it may fall to while the frame is over its time, and the
// shadow-map lookups of each pixel (1: edges a texel soft, 4: a few texels),
// and whether the finer touches are drawn (the lacquer's mirror of the sky on
// paint and glass, the second layer of clouds).

namespace wh {

struct RenderQuality {
    int shadowSize = 2048;
    int samples = 4;
    float drawDistance = 900.0F;
    float resolutionScale = 1.0F;
    int shadowTaps = 4;
    float floorScale = 0.6F;
    bool detail = true;

    static constexpr int kHighestLevel = 5;
    // The levels of the quality table, 0 to kHighestLevel; others are clamped into it.
    static RenderQuality ofLevel(int level);
};

}  // namespace wh
