// Preloaded into the game by the kill-point proof: counts the writes to the
// save (store.db and its -wal) and kills the process with SIGKILL just before
// the write numbered WH_KILL_AT_WRITE. With WH_WRITE_COUNT_FILE set, the count
// is written there when the process ends by itself.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<long> gWrites{0};

long killAt() {
    static const long at = [] {
        const char* v = std::getenv("WH_KILL_AT_WRITE");
        return v != nullptr ? std::atol(v) : -1L;
    }();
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

template <class F>
F next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

struct CountAtExit {
    ~CountAtExit() {
        const char* file = std::getenv("WH_WRITE_COUNT_FILE");
        if (file == nullptr) return;
        if (FILE* f = std::fopen(file, "w")) {
            std::fprintf(f, "%ld\n", gWrites.load());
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

}  // extern "C"
