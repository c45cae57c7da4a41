#pragma once
// Random numbers from a seed, so that a run can be replayed.

#include <random>

#include "platform/time.h"

namespace wh {

class SeededRandom final : public Random {
public:
    explicit SeededRandom(unsigned seed) : gen_(seed) {}
    int range(int minInclusive, int maxExclusive) override;
    float range(float minInclusive, float maxInclusive) override;

private:
    std::mt19937 gen_;
};

}  // namespace wh
