#include "engine/core/SaveFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <vector>

namespace wh {

namespace fs = std::filesystem;

namespace {

std::string errnoText(int e) { return std::generic_category().message(e); }

std::string refusal(const fs::path& path, const struct stat& st) {
    const std::string fix = "; remove it or choose another save folder (--save-dir)";
    if (S_ISLNK(st.st_mode)) {
        return path.string() + " is a symbolic link; the game does not follow links in its save folder" + fix;
    }
    if (!S_ISREG(st.st_mode)) return path.string() + " is not a plain file" + fix;
    // A hard link reaches another file as surely as a symbolic one.
    if (st.st_nlink > 1) return path.string() + " has other names (a hard link)" + fix;
    // Root may write any file anyway; for anyone else a file of another user
    // in the save folder was put there by someone else.
    if (st.st_uid != ::geteuid() && ::geteuid() != 0) return path.string() + " belongs to another user" + fix;
    return {};
}

}  // namespace

bool ensureSaveFolder(const fs::path& folder, std::string& why) {
    fs::path target = folder.lexically_normal();
    if (!target.has_filename() && target.has_parent_path()) target = target.parent_path();
    if (target.empty()) target = ".";
    std::vector<fs::path> missing;
    for (fs::path p = target; !p.empty();) {
        struct stat st;
        if (::stat(p.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                why = p == target ? "it is not a folder" : p.string() + " is not a folder";
                return false;
            }
            break;
        }
        if (errno != ENOENT) {
            why = errnoText(errno);
            return false;
        }
        missing.push_back(p);
        fs::path parent = p.parent_path();
        if (parent == p) break;
        p = parent;
    }
    // mkdir applies the umask, so each new folder is set to 0700 afterwards.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) != 0) {
            if (errno == EEXIST) continue;  // made by someone else meanwhile: not ours to change
            why = errnoText(errno);
            return false;
        }
        ::chmod(it->c_str(), 0700);
    }
    if (::access(target.c_str(), R_OK | X_OK) != 0) {
        why = errnoText(errno);
        return false;
    }
    return true;
}

std::string unsafeSaveFile(const fs::path& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return {};
    return refusal(path, st);
}

int openSaveFile(const fs::path& path, int flags, std::string& why) {
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int e = errno;
        struct stat st;
        if (e == ELOOP && ::lstat(path.c_str(), &st) == 0) {
            why = refusal(path, st);
        } else {
            why = path.string() + ": " + errnoText(e);
        }
        errno = e;
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        why = path.string() + ": " + errnoText(errno);
        ::close(fd);
        return -1;
    }
    if (std::string refused = refusal(path, st); !refused.empty()) {
        why = refused;
        ::close(fd);
        errno = EPERM;
        return -1;
    }
    return fd;
}

bool replaceSaveFile(const fs::path& path, const std::string& text, std::string& why) {
    std::string temp = path.string() + ".tmp-XXXXXX";
    // mkostemp makes a new file (O_EXCL, 0600): a planted name is never reused.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        why = errnoText(errno);
        return false;
    }
    bool ok = true;
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    if (!ok) why = errnoText(errno);
    ok = ::close(fd) == 0 && ok;
    // rename replaces a link at path itself, never its target.
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        why = errnoText(errno);
        ok = false;
    }
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

std::string fileTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

}  // namespace wh
