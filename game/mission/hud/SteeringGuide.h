#pragma once
// Shows the steering assist where to lean: a point LookAhead metres on along
// the minimap's way to the goal, which keeps to the roads and heads where the
// arrow points. Without a way (nothing to reach) it gives no guide.

#include "game/common/RefCheck.h"
#include "game/mission/hud/Minimap.h"
#include "platform/fields.h"
#include "platform/objects.h"
#include "platform/registry.h"

namespace wh {

class SteeringGuide : public Component {
public:
    static constexpr const char* kTypeName = "SteeringGuide";

    Handle<Minimap> Map;
    float LookAhead = 15.0F;  // metres

    template <class V>
    void fields(V& v) {
        v("Map", Map);
        v("LookAhead", LookAhead);
    }

    // After the minimap has brought its way up to date.
    void afterUpdate() override;
    void deactivated() override;

    // The point LookAhead metres from from along from, then way.
    static Vec3 ahead(Vec3 from, const std::vector<Vec3>& way, float lookAhead);

private:
    RefCheck refs_;
};

}  // namespace wh
