#pragma once
// The save folder: the store, the log, analytics and the consent file live
// here. Every folder the game makes is owner-only whatever the umask, and no
// file in it is followed through a symbolic link (a link planted there would
// otherwise have its target truncated, rewritten or chmod'ed).

#include <filesystem>
#include <string>

namespace wh {

// Makes the folder and its missing parents, each 0700. False, with the reason
// in why, when it cannot be made or used.
bool ensureSaveFolder(const std::filesystem::path& folder, std::string& why);

// open(2) of a file in the save folder with O_NOFOLLOW and O_CLOEXEC added; the
// file must be a plain file of this user with no other name. -1, with a message saying how to
// fix it in why, otherwise (errno is kept for the caller).
int openSaveFile(const std::filesystem::path& path, int flags, std::string& why);

// Why path may not be used as a file of the save folder (a link, a folder, a
// file of another user), or empty when it may or does not exist yet.
std::string unsafeSaveFile(const std::filesystem::path& path);

// Replaces path with text: a new temporary beside it (O_EXCL), synced, then
// renamed over it, so a crash leaves the old text or the new. Owner-only.
bool replaceSaveFile(const std::filesystem::path& path, const std::string& text, std::string& why);

// Writes text, synced and owner-only, as a new file named base + suffix: the
// first of base, base-2, base-3, ... that does not exist (made exclusively,
// so no other file is ever replaced). The name used, or empty (why says why).
std::filesystem::path createNewSaveFile(const std::string& base, const std::string& suffix, const std::string& text,
                                        std::string& why);

// Why folder, inside the save folder, may not be used (a link, not a folder,
// another user's), or empty when it may or does not exist yet.
std::string unsafeSaveSubfolder(const std::filesystem::path& folder);

// Removes what a killed write left in folder: the temporaries of
// replaceSaveFile ("<name>.tmp-XXXXXX"), plain files of ours only. Returns how many.
int removeStrayTemporaries(const std::filesystem::path& folder);

// The local time as "YYYYMMDD-HHMMSS", for the name of a file kept aside.
std::string fileTimestamp();

}  // namespace wh
