// Preloaded into the game by the kill-point proof: counts the writes to the
// save (store.db and its -wal) and kills the process with SIGKILL just before
// the write numbered WH_KILL_AT_WRITE. With WH_WRITE_COUNT_FILE set, the count
// is written there when the process ends by itself.
//
// For the failing-sync proof it also counts the syncs of the save: from the
// one numbered WH_FAIL_SYNC_AT on, each fails with EIO without syncing, as a
// failing disk that takes the writes and reports an error when asked to make
// them durable. WH_SYNC_COUNT_FILE gets the count.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<long> gWrites{0};
std::atomic<long> gSyncs{0};

long fromEnv(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::atol(v) : -1L;
}

long killAt() {
    static const long at = fromEnv("WH_KILL_AT_WRITE");
    return at;
}

bool isSaveFile(int fd) {
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0) return false;
    target[n] = '\0';
    const char* name = std::strrchr(target, '/');
    name = name != nullptr ? name + 1 : target;
    return std::strcmp(name, "store.db") == 0 || std::strcmp(name, "store.db-wal") == 0;
}

void countWrite(int fd) {
    if (!isSaveFile(fd)) return;
    if (++gWrites == killAt()) ::kill(::getpid(), SIGKILL);
}

// True when this sync is to fail.
bool failSync(int fd) {
    static const long from = fromEnv("WH_FAIL_SYNC_AT");
    return isSaveFile(fd) && ++gSyncs >= from && from > 0;
}

template <class F>
F next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

struct CountAtExit {
    ~CountAtExit() {
        write("WH_WRITE_COUNT_FILE", gWrites.load());
        write("WH_SYNC_COUNT_FILE", gSyncs.load());
    }
    static void write(const char* variable, long count) {
        const char* file = std::getenv(variable);
        if (file == nullptr) return;
        if (FILE* f = std::fopen(file, "w")) {
            std::fprintf(f, "%ld\n", count);
            std::fclose(f);
        }
    }
} gCountAtExit;

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t n) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    countWrite(fd);
    return real(fd, buf, n);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t offset) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    countWrite(fd);
    return real(fd, buf, n, offset);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t offset) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    countWrite(fd);
    return real(fd, buf, n, offset);
}

int fsync(int fd) {
    static const auto real = next<int (*)(int)>("fsync");
    if (failSync(fd)) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

int fdatasync(int fd) {
    static const auto real = next<int (*)(int)>("fdatasync");
    if (failSync(fd)) {
        errno = EIO;
        return -1;
    }
    return real(fd);
}

}  // extern "C"
