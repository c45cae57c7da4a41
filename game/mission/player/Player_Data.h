#pragma once
// Gives the vehicle camera the third-person offset of the first active
// vehicle among the first six, every frame after all per-frame updates.

#include <vector>

#include "game/common/RefCheck.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/vehicle.h"

namespace wh {

class Player_Data : public Component {
public:
    static constexpr const char* kTypeName = "Player_Data";
    static constexpr std::size_t kVehiclesExamined = 6;

    Handle<VehicleCamera> cam;
    std::vector<Handle<SceneObject>> Player;
    std::vector<Vec3> player_pos;  // offset for the vehicle with the same index

    template <class V>
    void fields(V& v) {
        v("cam", cam);
        v("Player", Player);
        v("player_pos", player_pos);
    }

    void afterUpdate() override;

private:
    RefCheck refs_;
};

}  // namespace wh
