#pragma once
// Delayed and repeating calls by operation name, and waiting routines.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/objects.h"
#include "platform/registry.h"
#include "platform/time.h"

namespace wh {

class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // interval <= 0: once.
    void schedule(Component& target, std::string_view operation, double due, double interval);
    void cancel(const Component& target, std::string_view operation);
    bool hasCallPending(const Component& target, std::string_view operation) const;
    // Runs the calls due by now (game time), earliest first; a repeating call
    // that fell behind catches up.
    void runDueCalls(double now);

    // Starts at once: the routine runs until its first wait.
    void startRoutine(Component& owner, Routine routine, double now, long frame);
    void stopRoutines(const Component& owner);
    // Routines waiting one frame, or for a load that is done.
    void resumeFrameWaits(double now, long frame);
    // Routines waiting game time that has run out.
    void resumeTimeWaits(double now, long frame);
    std::size_t routineCount() const { return routines_.size(); }

private:
    struct Call {
        Handle<Component> target;
        const Component* key;
        std::string operation;
        const Operation* op;
        double due;
        double interval;
        long order;
        bool cancelled = false;
    };
    struct Running {
        Handle<Component> owner;
        const Component* key;
        Routine::Coro coro;
        double due = 0.0;
        long frame = 0;
        bool cancelled = false;
        bool running = false;
    };

    void resume(Running& r, double now, long frame);
    void sweep();

    std::vector<Call> calls_;
    std::vector<std::unique_ptr<Running>> routines_;
    long nextOrder_ = 0;
    int iterating_ = 0;  // finished routines are swept only outside a pass
};

}  // namespace wh
