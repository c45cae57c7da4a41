/*
 * Compares two address-sorted lists of pairs, the held set and the new overlaps, in one merge
 * pass, then sorts the resulting events by hierarchy order. update() replaces the held set and
 * drop() shrinks it, so each starts from what the last call left. Both read the entries of lost
 * pairs, so those entries must still exist during the call.
 */
#include "engine/physics/TriggerPairs.h"

#include <algorithm>

namespace wh {

void TriggerPairs::sortEvents(std::vector<TriggerEvent>& events) {
    // Addresses differ between runs; hierarchy order does not.
    std::sort(events.begin(), events.end(), [](const TriggerEvent& a, const TriggerEvent& b) {
        if (a.trigger->order != b.trigger->order) return a.trigger->order < b.trigger->order;
        return a.other->order < b.other->order;
    });
}

std::vector<TriggerEvent> TriggerPairs::update(std::vector<Pair> current) {
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end()), current.end());
    std::vector<TriggerEvent> events;
    events.reserve(current.size() + pairs_.size());
    auto oldIt = pairs_.begin();
    auto newIt = current.begin();
    while (oldIt != pairs_.end() || newIt != current.end()) {
        // With A < B < C, old {A, B} and new {B, C} give leave A, stay B, enter C. A list that has
        // run out counts as larger than what is left in the other.
        if (newIt == current.end() || (oldIt != pairs_.end() && *oldIt < *newIt)) {
            events.push_back({oldIt->first, oldIt->second, TriggerPhase::Leave});
            ++oldIt;
        } else if (oldIt == pairs_.end() || *newIt < *oldIt) {
            events.push_back({newIt->first, newIt->second, TriggerPhase::Enter});
            ++newIt;
        } else {
            events.push_back({newIt->first, newIt->second, TriggerPhase::Stay});
            ++oldIt;
            ++newIt;
        }
    }
    pairs_ = std::move(current);
    sortEvents(events);
    return events;
}

std::vector<TriggerEvent> TriggerPairs::drop(const std::function<bool(const ColliderEntry*)>& gone) {
    std::vector<TriggerEvent> events;
    // Erasing keeps the remaining pairs in address order, which the merge in update() relies on.
    std::erase_if(pairs_, [&](const Pair& p) {
        if (!gone(p.first) && !gone(p.second)) return false;
        events.push_back({p.first, p.second, TriggerPhase::Leave});
        return true;
    });
    sortEvents(events);
    return events;
}

bool TriggerPairs::involves(const ColliderEntry* entry) const {
    return std::any_of(pairs_.begin(), pairs_.end(),
                       [entry](const Pair& p) { return p.first == entry || p.second == entry; });
}

}  // namespace wh
