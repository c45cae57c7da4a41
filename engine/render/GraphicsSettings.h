#pragma once
// The quality level the renderer draws at and the view resolution it last
// drew, kept by the engine between frames; the window notes what was drawn.

#include "platform/graphics.h"

namespace wh {

class GraphicsSettings final : public Graphics {
public:
    int qualityLevel() const override { return level_; }
    // A level outside the table is refused with an error line.
    void setQualityLevel(int level) override;
    ViewResolution viewResolution() const override { return view_; }
    void noteView(const ViewResolution& view) { view_ = view; }

private:
    int level_ = 4;
    ViewResolution view_;
};

}  // namespace wh
