#pragma once
// How long the GPU takes over a frame, measured the same way on a phone, a
// desktop GPU and the software driver: by timer queries where the driver
// offers them (GL_EXT_disjoint_timer_query; their results come a frame or
// two late and are read without waiting), else by the time from the frame's
// start until a fence set after its last command has passed (that waits for
// the GPU, as the swap would). Queries that answer more than a GPU can take
// (a frame's time in the driver's queue) give way to the fence.

#include <array>
#include <chrono>
#include <optional>

namespace wh {

class FrameTimer {
public:
    enum class Method { Queries, Fence };

    // Timer queries when allowed and the driver has them, else the fence.
    explicit FrameTimer(bool allowQueries = true);
    ~FrameTimer();
    FrameTimer(const FrameTimer&) = delete;
    FrameTimer& operator=(const FrameTimer&) = delete;

    Method method() const { return method_; }
    void begin();
    // Ends the frame begun; the milliseconds of the newest frame measured
    // since the last call, or nothing yet.
    std::optional<double> end();

private:
    struct Slot {
        unsigned query = 0;
        bool pending = false;
    };
    std::optional<double> readOldest();
    // Falls back to the fence when the queries' figures cannot be the GPU's own.
    void checkQueries(double ms);

    Method method_ = Method::Fence;
    std::array<Slot, 4> slots_{};
    std::size_t next_ = 0;
    bool running_ = false;
    std::chrono::steady_clock::time_point start_{};
    double periodMs_ = 0.0;  // between the last two frames' starts
    int implausible_ = 0;    // answers in a row longer than that could be
};

}  // namespace wh
