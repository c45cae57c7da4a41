#pragma once
// One game per save folder: a lock on the folder itself (flock), held while a
// store is open on it. The kernel drops it when the holder ends, however it
// ends, so a killed game never locks the player out.

#include <filesystem>
#include <optional>
#include <string>

namespace wh {

class SaveFolderLock {
public:
    // The lock on folder, or nothing with a message to print in why (another
    // copy of the game holds it, or the folder cannot be opened).
    static std::optional<SaveFolderLock> take(const std::filesystem::path& folder, std::string& why);

    ~SaveFolderLock();
    SaveFolderLock(SaveFolderLock&& other) noexcept;
    SaveFolderLock& operator=(SaveFolderLock&& other) noexcept;
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;

private:
    explicit SaveFolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace wh
