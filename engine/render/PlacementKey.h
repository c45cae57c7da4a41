#pragma once
// A placed mesh or model known from one frame to the next by what it is and
// exactly where it stands: the scene view holds no identities, and anything
// that moves is a new placement.

#include <cstdint>

#include <glm/mat4x4.hpp>

namespace wh {

std::uint64_t placementKey(const void* what, const glm::mat4& world);

}  // namespace wh
