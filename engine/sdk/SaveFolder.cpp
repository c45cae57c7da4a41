/*
 * Creates the save folder with any missing parents; one that already exists is accepted as it is,
 * with its permissions unchanged.
 */
#include "engine/sdk/SaveFolder.h"

#include <system_error>

namespace wh {

bool ensureSaveFolder(const std::filesystem::path& folder, std::string& why) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    // create_directories also returns false when there was nothing to create, so only a set ec
    // means failure.
    if (!std::filesystem::create_directories(folder, ec) && ec) {
        why = ec.message();
        return false;
    }
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
    return true;
}

}  // namespace wh
