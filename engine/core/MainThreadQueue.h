#pragma once
// Work posted from other threads (SDK callbacks), run on the main loop in order.

#include <functional>
#include <mutex>
#include <vector>

namespace wh {

class MainThreadQueue {
public:
    void post(std::function<void()> work);
    // Runs what was posted before this call; work posted meanwhile waits for the next drain.
    void drain();

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace wh
