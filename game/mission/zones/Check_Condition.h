#pragma once
// A water target that swaps two pairs of objects once its bar is full.

#include "game/common/RefCheck.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace wh {

class Check_Condition : public Component {
public:
    static constexpr const char* kTypeName = "Check_Condition";
    static constexpr float kFillRate = 0.2F;  // bar per second of physics time

    Handle<Image> Health;
    Handle<SceneObject> Paritcal_Scale;  // transform
    Handle<SceneObject> Partial_1;
    Handle<SceneObject> Partial_2;
    Handle<SceneObject> Box_1;
    Handle<SceneObject> Box_2;

    template <class V>
    void fields(V& v) {
        v("Health", Health);
        v("Paritcal_Scale", Paritcal_Scale);
        v("Partial_1", Partial_1);
        v("Partial_2", Partial_2);
        v("Box_1", Box_1);
        v("Box_2", Box_2);
    }

    void triggerStay(Collider& other) override;

private:
    RefCheck refs_;
};

}  // namespace wh
