/*
 * Runs component operations by name at a given game time and resumes coroutines that wait for a
 * frame, a span of time or a load. Time and frame number come from the caller. Entries are first
 * flagged as cancelled and erased later, because the code they run may add or cancel others during
 * a pass. The raw key in each entry serves only for comparing; the component is reached through
 * its handle.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/scenes.h"

namespace wh {

namespace {
// Bounds one pass, so a repeating call with a tiny interval cannot hold up the frame without end;
// calls left over stay due for the next pass.
constexpr int kMaxCallsPerFrame = 100000;
}

Scheduler::~Scheduler() {
    for (auto& r : routines_) {
        if (r->coro) r->coro.destroy();
    }
}

void Scheduler::schedule(Component& target, std::string_view operation, double due, double interval) {
    const Operation* op = target.type().findOperation(operation);
    if (op == nullptr || op->argument != ArgKind::None) {
        logError("cannot schedule " + target.type().name + "." + std::string(operation) +
                 ": it is not a registered operation without argument");
        return;
    }
    calls_.push_back({target.handle(), &target, std::string(operation), op, due, interval, nextOrder_++});
}

void Scheduler::cancel(const Component& target, std::string_view operation) {
    for (auto& c : calls_) {
        if (c.key == &target && c.operation == operation) c.cancelled = true;
    }
}

bool Scheduler::hasCallPending(const Component& target, std::string_view operation) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.key == &target && c.operation == operation && !c.target.empty();
    });
}

void Scheduler::runDueCalls(double now) {
    for (int guard = 0; guard < kMaxCallsPerFrame; ++guard) {
        Call* next = nullptr;
        for (auto& c : calls_) {
            if (c.cancelled || c.due > now) continue;
            // At equal due times the lower order wins, so the call scheduled first runs first.
            if (next == nullptr || c.due < next->due || (c.due == next->due && c.order < next->order)) next = &c;
        }
        if (next == nullptr) break;
        Component* target = next->target.get();
        if (target == nullptr) {
            next->cancelled = true;
            continue;
        }
        const Operation* op = next->op;
        if (next->interval > 0.0) {
            // Counts on from the due time, not from now: due at 1.0 with interval 0.5 and now 2.1,
            // it runs for 1.0, 1.5 and 2.0.
            next->due += next->interval;
        } else {
            next->cancelled = true;
        }
        // The call may schedule or cancel calls; `next` is not used after it.
        op->call(*target, ArgValue{});
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled || c.target.empty(); });
}

void Scheduler::startRoutine(Component& owner, Routine routine, double now, long frame) {
    Routine::Coro coro = routine.release();
    if (!coro) return;
    if (!owner.activeAndAlive()) {
        logError("routine of " + owner.type().name + " on " + owner.object().path() +
                 " not started: its object is inactive");
        // release() handed the coroutine over, so a refused one must be destroyed here.
        coro.destroy();
        return;
    }
    auto r = std::make_unique<Running>();
    r->owner = owner.handle();
    r->key = &owner;
    r->coro = coro;
    // The record lives on the heap, so this reference holds even if the routine starts others and
    // routines_ grows.
    Running& ref = *r;
    routines_.push_back(std::move(r));
    resume(ref, now, frame);
    sweep();
}

void Scheduler::stopRoutines(const Component& owner) {
    for (auto& r : routines_) {
        if (r->key == &owner) r->cancelled = true;
    }
    sweep();
}

void Scheduler::resume(Running& r, double now, long frame) {
    if (r.cancelled || r.owner.empty() || r.coro.done()) {
        r.cancelled = true;
        return;
    }
    // While this is set, sweep() leaves the entry alone: a routine may stop its own owner's
    // routines, and a running coroutine must not be destroyed.
    r.running = true;
    r.coro.resume();
    r.running = false;
    if (r.coro.done()) {
        r.cancelled = true;
        return;
    }
    auto& p = r.coro.promise();
    // A frame or time wait begun in frame 7 resumes in frame 8 at the earliest.
    r.frame = frame;
    if (p.wait == Routine::Wait::Seconds) r.due = now + p.seconds;
}

void Scheduler::resumeFrameWaits(double now, long frame) {
    ++iterating_;
    // Goes by index and reads the size each time, because a resumed routine may start others.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        Running& r = *routines_[i];
        if (r.cancelled || r.running) continue;
        const auto& p = r.coro.promise();
        const bool frameDue = p.wait == Routine::Wait::Frame && r.frame < frame;
        const bool loadDue = p.wait == Routine::Wait::Load && (p.load == nullptr || p.load->isDone());
        if (frameDue || loadDue) resume(r, now, frame);
    }
    --iterating_;
    sweep();
}

void Scheduler::resumeTimeWaits(double now, long frame) {
    ++iterating_;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        Running& r = *routines_[i];
        if (r.cancelled || r.running) continue;
        if (r.coro.promise().wait == Routine::Wait::Seconds && r.due <= now && r.frame < frame) resume(r, now, frame);
    }
    --iterating_;
    sweep();
}

void Scheduler::sweep() {
    // Erasing during a pass would shift entries under its index; the pass sweeps when it ends.
    if (iterating_ > 0) return;
    std::erase_if(routines_, [](const std::unique_ptr<Running>& r) {
        if ((r->cancelled || r->owner.empty()) && !r->running) {
            r->coro.destroy();
            return true;
        }
        return false;
    });
}

}  // namespace wh
