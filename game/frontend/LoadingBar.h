#pragma once
// The bar of a loading panel: empty until the scene's background load has
// started, then its real progress (full when the engine holds the load ready
// at 0.9, as the loading-screen component counts it).

#include "game/common/RefCheck.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace wh {

class LoadingBar : public Component {
public:
    static constexpr const char* kTypeName = "LoadingBar";
    static constexpr float kReadyProgress = 0.9F;

    Handle<Image> Fill;

    template <class V>
    void fields(V& v) {
        v("Fill", Fill);
    }

    void activated() override;
    void update() override;

private:
    RefCheck refs_;
};

}  // namespace wh
