/*
 * Folds the address, then the matrix's sixteen floats bit for bit, into one hash. Keys mean
 * nothing beyond the run, and 0.0 differs from -0.0.
 */
#include "engine/render/PlacementKey.h"

#include <cstring>

namespace wh {

namespace {
std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6U) + (h >> 2U);
    return h * 0xff51afd7ed558ccdULL;
}
}  // namespace

std::uint64_t placementKey(const void* what, const glm::mat4& world) {
    std::uint64_t h = mix(0, reinterpret_cast<std::uintptr_t>(what));
    std::uint32_t bits[16];
    std::memcpy(bits, &world, sizeof bits);
    for (const std::uint32_t b : bits) h = mix(h, b);
    return h;
}

}  // namespace wh
