#pragma once
// Runs the real `wheelhouse` binary as a child process for the proof tests:
// its exit code or signal, its standard output and error, optionally killed
// with SIGKILL after a while, run as another user, or with a file size limit.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/Files.h"

namespace wh::test {

struct GameRunOptions {
    std::vector<std::string> args;  // after the binary's name
    std::vector<std::string> env;   // "NAME=VALUE" added to the environment
    std::string input;              // written to standard input, which is then closed
    // SIGKILL this many seconds after the start (when still running).
    std::optional<double> killAfter;
    // A run still going after this long is killed and reported as hung.
    double timeout = 120.0;
    // Standard output on a pseudo-terminal, so that it is line-buffered as
    // for a person at a terminal: every line is out as soon as it is printed.
    bool terminal = false;
    // Run under this user and group (only possible as root).
    std::optional<uid_t> user;
    std::optional<gid_t> group;
    // RLIMIT_FSIZE in bytes. SIGXFSZ is ignored, so a write past the limit
    // fails with EFBIG, as a write to a full disk fails with ENOSPC.
    std::optional<long> fileSizeLimit;
};

struct GameRun {
    bool exited = false;  // ended by itself with exitCode
    int exitCode = -1;
    int signal = 0;       // the signal that ended it, when it did not exit
    bool killed = false;  // we sent the SIGKILL (killAfter or timeout)
    bool hung = false;    // killed because of the timeout
    double seconds = 0;   // from start to end
    std::string out;
    std::string err;
    std::string describe() const;  // "exit 0", "killed by signal 9", ... for messages
};

// The binary built with the tests.
std::filesystem::path gameBinary();
// The game's own content folder in the source tree.
std::filesystem::path realContent();

GameRun runGame(const GameRunOptions& options);

// A fresh folder under the temporary folder (mode 0755, so that another user
// can reach what is inside), removed with everything in it afterwards.
class ProofFolder {
public:
    explicit ProofFolder(const std::string& prefix = "wh-proof");
    ~ProofFolder();
    ProofFolder(const ProofFolder&) = delete;
    ProofFolder& operator=(const ProofFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// A tmpfs of the given size mounted at a new folder; mounted() is false
// where mounting is not allowed (not root, or no mount rights).
class TinyFilesystem {
public:
    TinyFilesystem(const std::filesystem::path& at, long bytes);
    ~TinyFilesystem();
    TinyFilesystem(const TinyFilesystem&) = delete;
    TinyFilesystem& operator=(const TinyFilesystem&) = delete;
    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    // Makes it read-only (or writable again) in place.
    bool remount(bool readOnly);
    // Fills the free space but for about `leave` bytes, with a file named `filler`.
    bool fillLeaving(long leave);
    void removeFiller();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace wh::test
