#pragma once
// Stacks a result panel's rows from its top, closing up the place of every
// row that is switched off (a reward that pays nothing, a replay that cannot
// be watched), and fits the panel's height to them and to the buttons'
// block at its bottom. The panel is centred on its anchor; each row is
// anchored to the panel's top and keeps its own height.

#include <vector>

#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

class PanelRows : public Component {
public:
    static constexpr const char* kTypeName = "PanelRows";

    std::vector<Handle<SceneObject>> Rows;  // top to bottom
    float Top = 20.0F;                      // reference pixels above the first row
    float Spacing = 10.0F;                  // between rows
    float Bottom = 110.0F;                  // the buttons' block below the last row

    template <class V>
    void fields(V& v) {
        v("Rows", Rows);
        v("Top", Top);
        v("Spacing", Spacing);
        v("Bottom", Bottom);
    }

    // After the frame's updates, which switch rows on and off.
    void afterUpdate() override;
    // The panel's height as laid out last.
    float height() const { return height_; }

private:
    float height_ = 0.0F;
};

}  // namespace wh
