/*
 * Creates the save folder, opens and replaces files in it, and clears out leftover temporaries.
 * The path checks and openSaveFile share one set of refusals, applied to a stat result. New
 * content is first written and synced to a temporary beside its destination, then given its final
 * name by rename or link, so a reader does not meet a half-written file under that name. Failures
 * come back as text for the player.
 */
#include "engine/core/SaveFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <system_error>
#include <vector>

namespace wh {

namespace fs = std::filesystem;

namespace {

std::string errnoText(int e) { return std::generic_category().message(e); }

// Empty means no objection. The caller supplies the stat result: from lstat it can show a link,
// from fstat it describes the file already open.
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

// Walks up from the folder to the nearest one that exists, then creates the missing ones
// downwards. Folders that already exist keep their mode.
bool ensureSaveFolder(const fs::path& folder, std::string& why) {
    fs::path target = folder.lexically_normal();
    // A trailing slash leaves an empty last part: "saves/" becomes "saves", so the walk does not
    // list the same folder twice.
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
        // Only absence lets the walk go on; a failure such as a denied search says nothing about
        // whether the folder exists.
        if (errno != ENOENT) {
            why = errnoText(errno);
            return false;
        }
        // Deepest first: for a/b/c with only a present this holds a/b/c, then a/b, hence the
        // reverse order when creating.
        missing.push_back(p);
        fs::path parent = p.parent_path();
        // The root is its own parent; without this the loop would not end there. A relative path
        // ends at an empty parent instead.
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

// Also empty when the path cannot be looked up, so an empty answer does not mean that the file
// exists.
std::string unsafeSaveFile(const fs::path& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return {};
    return refusal(path, st);
}

// Returns a descriptor the caller must close, or -1. The checks run after the open, so O_TRUNC in
// flags would empty a file before it could be refused. O_NOFOLLOW guards only the last part of the
// path.
int openSaveFile(const fs::path& path, int flags, std::string& why) {
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Kept because lstat and building the message may change errno, which is put back for the
        // caller.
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
        // The open itself succeeded, so errno is set here to tell the caller of a refusal.
        errno = EPERM;
        return -1;
    }
    return fd;
}

namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporaryTail = 6;  // mkostemp's XXXXXX

// A new temporary beside path holding text, synced; its name, or empty.
std::string writeTemporary(const fs::path& path, const std::string& text, std::string& why) {
    // mkostemp overwrites the X's in place, so temp then holds the real name. Staying in the same
    // folder keeps rename and link within one file system.
    std::string temp = path.string() + std::string(kTemporaryMark) + "XXXXXX";
    // mkostemp makes a new file (O_EXCL, 0600): a planted name is never reused.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        why = errnoText(errno);
        return {};
    }
    bool ok = true;
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    // Synced before the file gets its final name, so that a crash soon after does not leave that
    // name on data that never reached the disk.
    ok = ok && ::fsync(fd) == 0;
    if (!ok) why = errnoText(errno);
    // close comes first in the expression so that it runs even after a failed write.
    ok = ::close(fd) == 0 && ok;
    if (ok) return temp;
    ::unlink(temp.c_str());
    return {};
}

}  // namespace

// Until the rename succeeds the old file stays whole, so any failure leaves the previous save in
// place.
bool replaceSaveFile(const fs::path& path, const std::string& text, std::string& why) {
    const std::string temp = writeTemporary(path, text, why);
    if (temp.empty()) return false;
    // rename replaces a link at path itself, never its target.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        why = errnoText(errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// Tries base + suffix, then numbered names: "save" and ".json" give save.json, save-2.json and so
// on up to save-999.json. Returns the name taken, or an empty path.
fs::path createNewSaveFile(const std::string& base, const std::string& suffix, const std::string& text,
                           std::string& why) {
    constexpr int kMostTries = 999;
    const std::string temp = writeTemporary(base + suffix, text, why);
    if (temp.empty()) return {};
    // link() gives the whole file its name, or fails when the name is taken:
    // never a half-written file, never one replaced.
    for (int n = 1; n <= kMostTries; ++n) {
        fs::path name = n == 1 ? base + suffix : base + "-" + std::to_string(n) + suffix;
        // The file has two names until the temporary one is removed; refusal turns away files with
        // more than one link.
        if (::link(temp.c_str(), name.c_str()) == 0) {
            ::unlink(temp.c_str());
            return name;
        }
        // Only a taken name is worth another number; other errors would most likely repeat.
        if (errno != EEXIST) {
            why = errnoText(errno);
            break;
        }
        why = "too many files named " + base + "-N" + suffix + " already";
    }
    ::unlink(temp.c_str());
    return {};
}

// The folder counterpart of unsafeSaveFile. It leaves out the link count, since folders commonly
// have more than one link. A folder that is absent gets no objection.
std::string unsafeSaveSubfolder(const fs::path& folder) {
    struct stat st;
    if (::lstat(folder.c_str(), &st) != 0) return {};
    const std::string fix = "; remove it or choose another save folder (--save-dir)";
    if (S_ISLNK(st.st_mode)) {
        return folder.string() + " is a symbolic link; the game does not follow links in its save folder" + fix;
    }
    if (!S_ISDIR(st.st_mode)) return folder.string() + " is not a folder" + fix;
    if (st.st_uid != ::geteuid() && ::geteuid() != 0) return folder.string() + " belongs to another user" + fix;
    return {};
}

int removeStrayTemporaries(const fs::path& folder) {
    // opendir would follow a link, so the folder is checked first.
    if (!unsafeSaveSubfolder(folder).empty()) return 0;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        const auto mark = name.rfind(kTemporaryMark);
        // Matches only the shape writeTemporary makes: something, the mark, then exactly six
        // characters, as in save.json.tmp-Ab12Cd. A name that starts with the mark is left alone.
        if (mark == std::string_view::npos || mark == 0 || name.size() - mark != kTemporaryMark.size() + kTemporaryTail)
            continue;
        const fs::path file = folder / std::string(name);
        struct stat st;
        // Only plain files of the current user go; lstat keeps a link from passing as its target.
        if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
        if (::unlink(file.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

// Local time, largest unit first, so names sort by time while the clock runs forward. Two calls
// within a second give the same text.
std::string fileTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

}  // namespace wh
