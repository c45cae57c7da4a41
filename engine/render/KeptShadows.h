#pragma once
// The sun stands still, so the shadows of what stands still change only when
// the shadow window moves. This keeps the list of casters a kept depth map
// holds, drawn once, and says what must be drawn over a copy of it each frame
// (what moved or appeared since) and when the kept map is stale: the window
// moved, something in it moved or went away, or much that stands still is
// drawn over it.
// A caster is known by its mesh and its placement; only casters that stood
// still since the frame before go into a kept map.

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

namespace wh {

class KeptShadows {
public:
    using Key = std::uint64_t;  // placementKey of the mesh and its placement

    // This frame's casters in any order and the window's light matrix; true
    // when the kept map must be drawn again, with what holds() says.
    bool begin(const std::vector<Key>& casters, const glm::mat4& window);
    bool holds(Key caster) const;
    // Distinct casters of this frame the kept map does not hold.
    std::size_t drawnOver() const { return now_.size() - kept_.size(); }
    std::size_t kept() const { return kept_.size(); }
    // The kept map's pixels are gone (made again at another size, or shadows off).
    void forget();

private:
    // Casters drawn over the kept map that stood still since the frame before.
    std::size_t stillOnTop() const;

    std::vector<Key> now_;       // sorted, distinct
    std::vector<Key> previous_;  // the frame before's
    std::vector<Key> kept_;      // what the kept map holds, sorted
    glm::mat4 window_{0.0F};
    bool known_ = false;
};

}  // namespace wh
