#pragma once
// Graphics quality: the engine's quality level, and the size the 3D view is
// drawn at now. Inside a level the renderer lowers the view's resolution (and
// on High trades multisampling for a cheaper edge smoothing) to hold the
// frame rate, unless the player fixed it.

namespace wh {

// 1 under this key of the store: the 3D view keeps its level's resolution.
inline constexpr const char* kFixedViewResolutionKey = "FixedViewResolution";

// The 3D view as last drawn: its share of the screen and its pixels.
struct ViewResolution {
    int percent = 100;
    int width = 0;  // 0 while nothing was drawn (headless runs draw nothing)
    int height = 0;
};

class Graphics {
public:
    virtual ~Graphics() = default;
    // Index into the quality table (the game uses 1 to 4).
    virtual int qualityLevel() const = 0;
    virtual void setQualityLevel(int level) = 0;
    virtual ViewResolution viewResolution() const = 0;
};

}  // namespace wh
