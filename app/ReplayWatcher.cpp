/*
 * Plays the run so far in a second process and cleans up after it. afterFrame drives it: it first
 * reaps a replay that has ended, then answers a watch request through start, which writes the tape
 * into a new temporary folder and spawns the program on it. child_ and folder_ hold the whole
 * state: child_ is -1 while nothing plays, and folder_ is empty while nothing is left to remove.
 */
#include "app/ReplayWatcher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/RunTape.h"
#include "engine/core/Fingerprint.h"
#include "engine/core/InputRecorder.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/StateDump.h"
#include "platform/log.h"

extern char** environ;

namespace wh {

// start and recorder are kept as references and read at each watch, so both must outlive the
// watcher.
ReplayWatcher::ReplayWatcher(Engine& engine, const InputTape& start, const InputRecorder& recorder, Launch launch)
    : engine_(engine), start_(start), recorder_(recorder), launch_(std::move(launch)) {}

ReplayWatcher::~ReplayWatcher() {
    // The blocking reap must follow the signal: it collects the child before its folder is
    // removed. A child that the signal killed did not exit, so it logs no error.
    if (playing()) ::kill(child_, SIGTERM);
    reap(true);
}

void ReplayWatcher::afterFrame() {
    // Reaping comes first, so a replay that has just ended does not block a new request, and its
    // folder is gone before start sets folder_ again.
    reap(false);
    if (!engine_.desktopOs().takeWatchRequest()) return;
    if (playing()) {
        logInfo("watch replay: the last run is already playing");
        return;
    }
    start();
}

void ReplayWatcher::start() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wheelhouse-watch-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        logError("watch replay: no temporary folder for the replay");
        return;
    }
    folder_ = pattern;
    // A copy, because finishTape fills in frames and drops save keys, while start_ must stay whole
    // for the next watch.
    InputTape tape = start_;
    finishTape(tape, recorder_, dumpState(engine_).dump(2), engine_.store());
    const std::filesystem::path file = folder_ / "last-run.replay";
    std::string error;
    if (!tape.write(file, error)) {
        logError("watch replay: " + error);
        // No child runs yet, so this waits for nothing and only removes the folder.
        reap(true);
        return;
    }
    std::vector<std::string> args = {launch_.program.string(),
                                     "--replay",
                                     file.string(),
                                     "--watch-from",
                                     std::to_string(engine_.tree().loadedAtFrame()),
                                     "--content",
                                     launch_.contentDir.string(),
                                     "--size",
                                     std::to_string(launch_.width) + "x" + std::to_string(launch_.height)};
    std::vector<char*> argv;
    // argv points into the strings of args, which must not change until the spawn; the extra slot
    // is for the closing null pointer.
    argv.reserve(args.size() + 1);
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn returns the error number itself and does not search PATH.
    const int failed = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (failed != 0) {
        logError("watch replay: " + launch_.program.string() + " could not be started (error " +
                 std::to_string(failed) + ")");
        reap(true);
        return;
    }
    child_ = pid;
    logInfo("watch replay: " + std::to_string(tape.frames.size()) + " frames, shown from frame " + args[4]);
}

void ReplayWatcher::reap(bool wait) {
    if (playing()) {
        int status = 0;
        const pid_t done = ::waitpid(child_, &status, wait ? 0 : WNOHANG);
        // With WNOHANG, 0 means the child still runs, so its folder must stay.
        if (done == 0) return;
        if (done == child_ && WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            logError("watch replay: the replay ended with status " + std::to_string(WEXITSTATUS(status)) +
                     " (see its lines above)");
        }
        child_ = -1;
    }
    if (!folder_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        folder_.clear();
    }
}

}  // namespace wh
