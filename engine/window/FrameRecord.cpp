/*
 * Collects the gaps between frames and sorts a copy when figures are asked for; rates are inverted
 * gaps, so the low rate comes from the long end.
 */
#include "engine/window/FrameRecord.h"

#include <algorithm>
#include <cstdio>

namespace wh {

namespace {
constexpr double kSceneStart = 1.0;  // seconds of each scene left out
}  // namespace

void FrameRecord::frame(double seconds, const std::string& scene) {
    if (scene != scene_) {
        scene_ = scene;
        inScene_ = 0.0;
    }
    // Added before the test, so the gap that carries the scene past the limit already counts.
    inScene_ += seconds;
    if (inScene_ > kSceneStart) gaps_.push_back(seconds);
}

std::optional<FrameRecord::Figures> FrameRecord::figures() const {
    if (gaps_.empty()) return std::nullopt;
    std::vector<double> sorted = gaps_;
    std::sort(sorted.begin(), sorted.end());
    // Picks by rank: of 10 gaps, share 0.5 takes index 5 and 0.95 index 9; the cap keeps a share
    // of 1 in range.
    const auto at = [&](double share) {
        return sorted[std::min(sorted.size() - 1,
                               static_cast<std::size_t>(share * static_cast<double>(sorted.size())))];
    };
    Figures f;
    f.frames = sorted.size();
    // The floor avoids dividing by a gap of zero.
    f.medianFps = 1.0 / std::max(at(0.5), 1e-6);
    f.lowFps = 1.0 / std::max(at(0.95), 1e-6);
    f.longestMs = sorted.back() * 1000.0;
    return f;
}

std::string FrameRecord::summary() const {
    const std::optional<Figures> f = figures();
    if (!f) return "window: no frames after a scene's first second";
    char line[160];
    std::snprintf(line, sizeof line,
                  "window: %zu frames after each scene's first second: median %.1f fps, 5th percentile %.1f fps, "
                  "longest %.0f ms",
                  f->frames, f->medianFps, f->lowFps, f->longestMs);
    return line;
}

}  // namespace wh
