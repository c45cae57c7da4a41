#pragma once
// One point of the flying-mode course: passing it opens the next point and
// counts it; passing the final point completes the mission.

#include <string>

#include "game/common/RefCheck.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

class FlyingMode_ : public Component {
public:
    static constexpr const char* kTypeName = "FlyingMode_";
    static constexpr float kDestroyAfterSeconds = 3.0F;

    TemplateRef ParticlePerfeb;
    std::string TagName;
    Handle<SceneObject> NextPoint;
    bool Final = false;

    template <class V>
    void fields(V& v) {
        v("ParticlePerfeb", ParticlePerfeb);
        v("TagName", TagName);
        v("NextPoint", NextPoint);
        v("Final", Final);
    }

    void triggerEnter(Collider& other) override;
    void deactivated() override;

private:
    RefCheck refs_;
};

}  // namespace wh
