#pragma once
// Times the passes of a frame for the benchmark: each lap waits for the GPU
// to finish what was issued, so a pass's figure is its own work. Off, it
// costs nothing and never waits.

#include <chrono>

#include "engine/render/RenderStats.h"

namespace wh {

class PassClock {
public:
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    // Starts the first pass's time once earlier work is done.
    void start();
    // Ends the pass running since the last lap or start, and starts the next.
    void lap(RenderPass pass, RenderStats& stats);

private:
    void note();

    bool enabled_ = false;
    std::chrono::steady_clock::time_point wall_;
    double cpuMs_ = 0.0;
};

}  // namespace wh
