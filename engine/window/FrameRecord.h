#pragma once
// The frames the window showed, for its frame-rate figures at the end of a
// run with the readout on: the time between each two frames, leaving out each
// scene's first second (its loading and first uploads are not play).

#include <optional>
#include <string>
#include <vector>

namespace wh {

class FrameRecord {
public:
    struct Figures {
        std::size_t frames = 0;
        double medianFps = 0.0;
        double lowFps = 0.0;  // the 5th percentile: one frame in twenty is slower
        double longestMs = 0.0;
    };

    // seconds since the frame before, shown in scene.
    void frame(double seconds, const std::string& scene);
    // Nothing while no frame counts.
    std::optional<Figures> figures() const;
    // One line of them for the log.
    std::string summary() const;

private:
    std::vector<double> gaps_;
    std::string scene_;
    double inScene_ = 0.0;
};

}  // namespace wh
