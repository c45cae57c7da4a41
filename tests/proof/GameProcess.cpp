/*
 * Runs the game binary as a child process, feeds it input, collects its output, and kills it at a
 * chosen moment or on timeout; it also provides scratch folders and small mounted filesystems for
 * it to write to. A run prepares its strings and descriptors, forks, and then alternates between
 * draining both output streams and checking on the child until it is reaped. The wait status then
 * decides whether the result is an exit code or a signal. The folder and filesystem types tie
 * their resources to object lifetime, so cleanup happens in destructors.
 */
#include "proof/GameProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace wh::test {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    // The -1 makes a second close harmless, and poll skips negative descriptors, so a finished
    // stream can stay in the poll array.
    fd = -1;
}

void setNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Reads what is there; false once the other end is closed (EOF, or EIO on a
// terminal whose other side has gone).
bool drain(int fd, std::string& into) {
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // An empty but open stream ends the loop here. This relies on O_NONBLOCK; without it the
        // read would block and the kill moment would be missed.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        return false;
    }
}

// The message goes to descriptor 2, so after the dup2 calls it lands in the run's err, with 127 as
// the exit code.
[[noreturn]] void childFails(const char* what) {
    // Only async-signal-safe calls between fork and exec.
    const char prefix[] = "proof child: ";
    (void)!::write(2, prefix, sizeof prefix - 1);
    (void)!::write(2, what, std::strlen(what));
    (void)!::write(2, "\n", 1);
    ::_exit(127);
}

}  // namespace

std::string GameRun::describe() const {
    std::ostringstream s;
    if (exited) {
        s << "exit " << exitCode;
    } else {
        s << (hung ? "hung, " : "") << "killed by signal " << signal;
    }
    s << " after " << seconds << " s";
    return s.str();
}

fs::path gameBinary() { return WH_BINARY; }
fs::path realContent() { return WH_SOURCE_CONTENT_DIR; }

GameRun runGame(const GameRunOptions& options) {
    // Everything the child needs is made before fork.
    std::vector<std::string> words{gameBinary().string()};
    words.insert(words.end(), options.args.begin(), options.args.end());
    // The pointers refer into the strings of words, so words must not change from here until exec.
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // Added variables replace any of the same name.
    std::vector<std::string> environment = options.env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        const auto sameName = [&](const std::string& added) {
            // The '=' is part of the comparison, so an added "A=1" replaces "A=2" but leaves
            // "AB=2" alone.
            return added.substr(0, added.find('=') + 1) == entry.substr(0, entry.find('=') + 1);
        };
        if (std::none_of(options.env.begin(), options.env.end(), sameName)) environment.emplace_back(entry);
    }
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);

    // Close-on-exec drops the child's spare copies at exec, while the dup2 copies on 0, 1 and 2
    // stay open. A leftover write end of its own input would keep the child from ever seeing end
    // of file.
    int in[2];
    int err[2];
    int out[2] = {-1, -1};  // [0] the side we read, [1] the child's standard output
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (options.terminal) {
        out[0] = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (out[0] < 0 || ::grantpt(out[0]) != 0 || ::unlockpt(out[0]) != 0) throw std::runtime_error("no pty");
        out[1] = ::open(::ptsname(out[0]), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (out[1] < 0) throw std::runtime_error("cannot open the pty");
        termios tio{};
        ::tcgetattr(out[1], &tio);
        ::cfmakeraw(&tio);  // no "\r\n" for "\n", no echo
        ::tcsetattr(out[1], TCSANOW, &tio);
    } else if (::pipe2(out, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }

    // Taken before fork, so killAfter, timeout and seconds all include process startup.
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (::dup2(in[0], 0) < 0 || ::dup2(out[1], 1) < 0 || ::dup2(err[1], 2) < 0) childFails("dup2");
        ::signal(SIGPIPE, SIG_DFL);
        // An ignored signal stays ignored across exec, so a write past the limit fails with EFBIG
        // instead of ending the game.
        if (options.fileSizeLimit) {
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{static_cast<rlim_t>(*options.fileSizeLimit), static_cast<rlim_t>(*options.fileSizeLimit)};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) childFails("setrlimit");
        }
        // Groups change before the user, because after setuid to an ordinary user the process may
        // no longer change them.
        if (options.group && (::setgroups(0, nullptr) != 0 || ::setgid(*options.group) != 0)) childFails("setgid");
        if (options.user && ::setuid(*options.user) != 0) childFails("setuid");
        ::execve(argv[0], argv.data(), envp.data());
        childFails("exec");
    }
    // While the parent held the child's ends, its reads would never report that the other side had
    // closed.
    closeFd(in[0]);
    closeFd(out[1]);
    closeFd(err[1]);

    // Standard input is small; write it whole, then close it.
    std::size_t written = 0;
    // Output is not drained during this loop, so the child must be able to take the input without
    // waiting for its own output to be read.
    while (written < options.input.size()) {
        const ssize_t n = ::write(in[1], options.input.data() + written, options.input.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the child is gone or stopped reading
        written += static_cast<std::size_t>(n);
    }
    closeFd(in[1]);
    setNonBlocking(out[0]);
    setNonBlocking(err[0]);

    GameRun run;
    int status = 0;
    bool reaped = false;
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    while (!reaped) {
        // The 2 ms limit bounds the wait when no output arrives, so exit and the deadlines are
        // still checked often.
        pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
        ::poll(fds, 2, 2);
        if (out[0] >= 0 && !drain(out[0], run.out)) closeFd(out[0]);
        if (err[0] >= 0 && !drain(err[0], run.err)) closeFd(err[0]);
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            reaped = true;
            break;
        }
        const double t = elapsed();
        // With killAfter 0.5 and timeout 10, the kill at 0.5 s is a planned one; without
        // killAfter, the kill at 10 s sets hung.
        const bool due = options.killAfter && t >= *options.killAfter;
        if (due || t >= options.timeout) {
            ::kill(pid, SIGKILL);
            // This records that a kill was sent. The child may have exited just before it, so
            // killed and exited can both be true.
            run.killed = true;
            run.hung = !due;
            ::waitpid(pid, &status, 0);
            reaped = true;
        }
    }
    run.seconds = elapsed();
    // What the child wrote before it ended is still in the pipes.
    if (out[0] >= 0) drain(out[0], run.out);
    if (err[0] >= 0) drain(err[0], run.err);
    closeFd(out[0]);
    closeFd(err[0]);
    if (WIFEXITED(status)) {
        run.exited = true;
        run.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        run.signal = WTERMSIG(status);
    }
    return run;
}

ProofFolder::ProofFolder(const std::string& prefix) {
    // mkdtemp replaces the X's in place, hence the mutable string. It creates the folder with mode
    // 0700, which the chmod below widens so that a child running as another user can enter.
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    ::chmod(path_.c_str(), 0755);
}

ProofFolder::~ProofFolder() {
    std::error_code ec;
    // A test may leave folders read-only or owned by another user; root can
    // remove them, and a user can once the modes are back.
    for (auto it = fs::recursive_directory_iterator(path_, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // The iterator yields a folder before descending into it, so the mode is restored in time
        // for the next increment to open it.
        if (it->is_directory(ec)) ::chmod(it->path().c_str(), 0700);
    }
    fs::remove_all(path_, ec);
}

TinyFilesystem::TinyFilesystem(const fs::path& at, long bytes) : path_(at) {
    fs::create_directories(path_);
    const std::string data = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, data.c_str()) == 0) {
        mounted_ = true;
    } else {
        // Failure is kept as text instead of thrown, and mounted_ keeps the destructor from
        // unmounting what was never mounted.
        why_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    }
}

TinyFilesystem::~TinyFilesystem() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
}

bool TinyFilesystem::remount(bool readOnly) {
    // A remount replaces the mount flags, so the original ones are repeated.
    const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
    return ::mount("tmpfs", path_.c_str(), "tmpfs", flags, nullptr) == 0;
}

bool TinyFilesystem::fillLeaving(long leave) {
    struct statvfs st {};
    if (::statvfs(path_.c_str(), &st) != 0) return false;
    const long free = static_cast<long>(st.f_bavail * st.f_frsize);
    // With 65536 bytes free and leave 4096, the filler gets 61440 bytes; with 4096 free and leave
    // 8192, nothing is written.
    if (free <= leave) return true;
    const std::string chunk(static_cast<std::size_t>(free - leave), '\0');
    std::ofstream(path_ / "filler", std::ios::binary) << chunk;
    return true;
}

void TinyFilesystem::removeFiller() {
    std::error_code ec;
    fs::remove(path_ / "filler", ec);
}

}  // namespace wh::test
