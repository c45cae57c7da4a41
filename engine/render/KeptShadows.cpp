#include "engine/render/KeptShadows.h"

#include <algorithm>
#include <iterator>

namespace wh {

namespace {

// More drawn over the kept map than this share of what it holds that stood
// still since the frame before, and drawing it again is the cheaper way (a
// vehicle parked since the last redraw stays on top until then). What moves
// is drawn on top however much of it there is.
constexpr std::size_t kMostOnTopShare = 4;

}  // namespace

bool KeptShadows::begin(const std::vector<Key>& casters, const glm::mat4& window) {
    previous_.swap(now_);
    now_ = casters;
    std::sort(now_.begin(), now_.end());
    now_.erase(std::unique(now_.begin(), now_.end()), now_.end());
    const bool stale = !known_ || window != window_ ||
                       !std::includes(now_.begin(), now_.end(), kept_.begin(), kept_.end()) ||
                       stillOnTop() > kept_.size() / kMostOnTopShare;
    if (!stale) return false;
    kept_.clear();
    std::set_intersection(now_.begin(), now_.end(), previous_.begin(), previous_.end(), std::back_inserter(kept_));
    window_ = window;
    known_ = true;
    return true;
}

std::size_t KeptShadows::stillOnTop() const {
    std::size_t n = 0;
    for (const Key k : now_) {
        if (std::binary_search(previous_.begin(), previous_.end(), k) && !holds(k)) ++n;
    }
    return n;
}

bool KeptShadows::holds(Key caster) const { return std::binary_search(kept_.begin(), kept_.end(), caster); }

void KeptShadows::forget() {
    kept_.clear();
    known_ = false;
}

}  // namespace wh
