#pragma once
// Which trigger holds which collider, from one physics step to the next, and
// the enter / stay / leave events that follow. A pair is one trigger and one
// collider, so two colliders of one body in a trigger are two pairs.

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/PhysicsWorld.h"
#include "engine/physics/PhysicsEntries.h"

namespace wh {

struct TriggerEvent {
    ColliderEntry* trigger;
    ColliderEntry* other;
    TriggerPhase phase;
};

class TriggerPairs {
public:
    using Pair = std::pair<ColliderEntry*, ColliderEntry*>;  // trigger, other

    // The pairs overlapping in this step (any order, no duplicates). Returns
    // enter for the new ones, stay for the kept ones and leave for the lost
    // ones, ordered by the trigger's and then the other's hierarchy order.
    std::vector<TriggerEvent> update(std::vector<Pair> current);
    // Removes every pair with an entry for which gone() holds and returns their
    // leave events, in the same order.
    std::vector<TriggerEvent> drop(const std::function<bool(const ColliderEntry*)>& gone);
    bool involves(const ColliderEntry* entry) const;
    std::size_t size() const { return pairs_.size(); }

private:
    static void sortEvents(std::vector<TriggerEvent>& events);
    std::vector<Pair> pairs_;  // sorted by address, for lookup only
};

}  // namespace wh
