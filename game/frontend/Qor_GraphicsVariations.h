#pragma once
// The three quality buttons: choose and store a quality level, and show the
// button faces of the chosen one.

#include <vector>

#include "game/common/RefCheck.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

class Qor_GraphicsVariations : public Component {
public:
    static constexpr const char* kTypeName = "Qor_GraphicsVariations";

    // Entry 0 shows while that quality is chosen, entry 1 while it is not.
    std::vector<Handle<SceneObject>> lowGraphic;
    std::vector<Handle<SceneObject>> mediumGraphic;
    std::vector<Handle<SceneObject>> highGraphic;

    template <class V>
    void fields(V& v) {
        v("lowGraphic", lowGraphic);
        v("mediumGraphic", mediumGraphic);
        v("highGraphic", highGraphic);
    }
    static void operations(OperationList<Qor_GraphicsVariations>& op);

    void activated() override;

    // Applies the stored "QualityLevel" (the first run stores "High").
    void InitializGraphics();
    // 0 low, 1 medium, 2 high; anything else changes nothing.
    void Check_Graphic(int GameGraph_ID);
    void InIT_LowGraphics();
    void InIT_MediumGraphics();
    void InIT_HighGraphics();

private:
    void showFaces(bool low, bool medium, bool high);
    void setPair(const std::vector<Handle<SceneObject>>& pair, bool chosen, const char* field);

    RefCheck refs_;
};

}  // namespace wh
