#pragma once
// Which placed models draw their far copy (fewer triangles): those farther
// than a distance, with a margin either way, so that a model standing at the
// border does not flip back and forth as the camera sways. A placement is
// remembered from the frame before by its model and where it stands.

#include <cstdint>
#include <unordered_map>

#include <glm/mat4x4.hpp>

namespace wh {

class DetailChoice {
public:
    static constexpr float kMargin = 0.1F;  // of the distance, either way

    bool far(const void* model, const glm::mat4& world, float distance, float from);
    // Call once per drawn frame: what was not drawn is forgotten.
    void endFrame();

private:
    std::unordered_map<std::uint64_t, bool> now_;
    std::unordered_map<std::uint64_t, bool> previous_;
};

}  // namespace wh
