#pragma once
// One mission of a gameplay scene, authored in the scene and held in the
// mission controller's lists.

#include <string>

#include "platform/handle.h"
#include "platform/objects.h"

namespace wh {

struct Mission_Data {
    // Root of the mission's own content: kept for the current mission, destroyed for the others.
    Handle<SceneObject> MissionObject;
    // Where the chosen vehicle starts (world position and rotation).
    Handle<SceneObject> PlayerSpawnPoint;
    // Empty: no objective panel.
    std::string Objectives;
    bool isTimeBased = false;
    int Minutes = 0;
    int Seconds = 0;
    bool isRewardBase = false;
    // Amounts below 1 pay nothing. The double-reward action doubles them in
    // the scene's copy; a reload brings the authored amounts back.
    int coinReward = 0;
    int gemReward = 0;

    template <class V>
    void fields(V& v) {
        v("MissionObject", MissionObject);
        v("PlayerSpawnPoint", PlayerSpawnPoint);
        v("Objectives", Objectives);
        v("isTimeBased", isTimeBased);
        v("Minutes", Minutes);
        v("Seconds", Seconds);
        v("isRewardBase", isRewardBase);
        v("coinReward", coinReward);
        v("gemReward", gemReward);
    }
};

}  // namespace wh
