#pragma once
// Game time, the time scale, waiting routines and random numbers.

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace wh {

class SceneLoad;

class Time {
public:
    virtual ~Time() = default;
    // Multiplies the frame time; at 0 no physics step runs and every game-time
    // wait, delayed call and repeating call stands still.
    virtual float timeScale() const = 0;
    virtual void setTimeScale(float scale) = 0;
    virtual float frameSeconds() const = 0;        // frame time, scaled
    virtual float realFrameSeconds() const = 0;    // frame time, as measured
    virtual float smoothFrameSeconds() const = 0;  // scaled, smoothed over recent frames
    virtual float stepSeconds() const = 0;         // physics step time (0.02 s)
    virtual double time() const = 0;               // game time since the run began
    virtual double realTime() const = 0;           // real time since the run began, not scaled
    virtual long frameCount() const = 0;
};

class Random {
public:
    virtual ~Random() = default;
    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int range(int minInclusive, int maxExclusive) = 0;
    virtual float range(float minInclusive, float maxInclusive) = 0;
};

// A waiting routine: a coroutine owned by a component.
//   Routine SwitchScene() { co_await waitSeconds(TimetoSwitch); ... }
//   startRoutine(SwitchScene());
class Routine {
public:
    enum class Wait { None, Seconds, Frame, Load };

    struct promise_type {  // NOLINT(readability-identifier-naming): the name coroutines look for
        Wait wait = Wait::None;
        double seconds = 0.0;
        std::shared_ptr<SceneLoad> load;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Coro = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : coro_(std::exchange(other.coro_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (coro_) coro_.destroy();
            coro_ = std::exchange(other.coro_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (coro_) coro_.destroy();
    }

    // For the engine's scheduler, which takes ownership.
    Coro release() { return std::exchange(coro_, {}); }

private:
    explicit Routine(Coro c) : coro_(c) {}
    Coro coro_;
};

namespace detail {
struct RoutineAwait {
    Routine::Wait wait;
    double seconds = 0.0;
    std::shared_ptr<SceneLoad> load;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Coro h) noexcept {
        h.promise().wait = wait;
        h.promise().seconds = seconds;
        h.promise().load = load;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Wait this many seconds of game time.
inline detail::RoutineAwait waitSeconds(double seconds) { return {Routine::Wait::Seconds, seconds, nullptr}; }
// Wait until the next frame.
inline detail::RoutineAwait nextFrame() { return {Routine::Wait::Frame, 0.0, nullptr}; }
// Wait until a background scene load is done.
inline detail::RoutineAwait untilLoaded(std::shared_ptr<SceneLoad> load) {
    return {Routine::Wait::Load, 0.0, std::move(load)};
}

}  // namespace wh
