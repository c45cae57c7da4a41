#pragma once
// "Watch replay" in the window: the run so far, written as a replay into a
// folder of its own, plays in a second wheelhouse process (--replay with
// --watch-from), from the frame the current scene began. The replay starts
// from what this run started from (seed, settings, the save as it was at
// launch) and plays on a fresh save of its own, so watching changes nothing
// here: not this run, not the player's save. The folder goes when the
// replay ends, or with this run.
//
// A run can only be replayed from its start: the seeded random numbers, the
// objects kept across scenes and the store have no other point at which their
// state is known. So the replay plays the earlier frames unseen, as fast as
// they go, and shows the mission at its recorded pace.

#include <sys/types.h>

#include <filesystem>

#include "engine/core/InputTape.h"

namespace wh {

class Engine;
class InputRecorder;

class ReplayWatcher {
public:
    struct Launch {
        std::filesystem::path program;  // this binary
        std::filesystem::path contentDir;
        int width = 1280;
        int height = 720;
    };

    // start: what the run started from (everything of the tape but its frames);
    // recorder: the run's inputs, noted from its first frame.
    ReplayWatcher(Engine& engine, const InputTape& start, const InputRecorder& recorder, Launch launch);
    ~ReplayWatcher();
    ReplayWatcher(const ReplayWatcher&) = delete;
    ReplayWatcher& operator=(const ReplayWatcher&) = delete;

    // Between frames: starts the replay the player asked for (one at a time)
    // and notices one that ended.
    void afterFrame();
    bool playing() const { return child_ > 0; }

private:
    void start();
    // Waits for the replay to end when wait, else only looks.
    void reap(bool wait);

    Engine& engine_;
    const InputTape& start_;
    const InputRecorder& recorder_;
    Launch launch_;
    pid_t child_ = -1;
    std::filesystem::path folder_;
};

}  // namespace wh
