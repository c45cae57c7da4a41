/*
 * Judges each placement by its answer in the previous frame, then swaps the maps at the frame's
 * end.
 */
#include "engine/render/DetailChoice.h"

#include "engine/render/PlacementKey.h"

namespace wh {

bool DetailChoice::far(const void* model, const glm::mat4& world, float distance, float from) {
    const std::uint64_t key = placementKey(model, world);
    const auto was = previous_.find(key);
    float border = from;
    // With from at 100, far lasts down to 90 and near up to 110.
    if (was != previous_.end()) border *= was->second ? 1.0F - kMargin : 1.0F + kMargin;
    const bool far = distance > border;
    now_[key] = far;
    return far;
}

void DetailChoice::endFrame() {
    previous_.swap(now_);
    now_.clear();
}

}  // namespace wh
