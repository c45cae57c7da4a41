/*
 * Turns raw generator draws into ranged values; a call with an empty range returns its lower bound
 * without a draw, so replays depend on the same calls in the same order.
 */
#include "engine/core/SeededRandom.h"

namespace wh {

int SeededRandom::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Computed in 64 bits so that the full 32-bit range does not overflow.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    const std::uint64_t draw = (static_cast<std::uint64_t>(gen_()) << 32U | gen_()) % span;
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(draw));
}

float SeededRandom::range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // Both 0 and 1 can come up, so either bound can be returned.
    const float unit = static_cast<float>(gen_()) / static_cast<float>(std::mt19937::max());
    return minInclusive + (maxInclusive - minInclusive) * unit;
}

}  // namespace wh
