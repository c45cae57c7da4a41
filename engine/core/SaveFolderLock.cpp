/*
 * Holds a non-blocking flock on a descriptor of the folder itself, inside a move-only object whose
 * destructor closes the descriptor and so ends the lock.
 */
#include "engine/core/SaveFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

namespace wh {

std::optional<SaveFolderLock> SaveFolderLock::take(const std::filesystem::path& folder, std::string& why) {
    // Close-on-exec: a replay window started from the game must not hold it.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why = std::generic_category().message(errno);
        return std::nullopt;
    }
    int rc = 0;
    // A lock held elsewhere fails at once because of LOCK_NB; only a call cut short by a signal is
    // repeated.
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        // Saved first, since close may overwrite errno before the message is chosen.
        const int e = errno;
        ::close(fd);
        why = e == EWOULDBLOCK ? "it is in use by another copy of the game; close that one first, or choose another "
                                 "save folder (--save-dir)"
                               : "it cannot be locked (" + std::generic_category().message(e) + ")";
        return std::nullopt;
    }
    return SaveFolderLock(fd);
}

SaveFolderLock::~SaveFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

// The source is left with -1, so its destructor closes nothing and the descriptor keeps one owner.
SaveFolderLock::SaveFolderLock(SaveFolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

SaveFolderLock& SaveFolderLock::operator=(SaveFolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

}  // namespace wh
