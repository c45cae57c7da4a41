#include "game/levels/TrafficBody.h"

#include "game/levels/Traffic.h"

namespace wh {

// The cars are spawned under the traffic's own object.
bool isTrafficBody(const SceneObject& object) { return object.findAbove<Traffic>() != nullptr; }

}  // namespace wh
