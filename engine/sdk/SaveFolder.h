#pragma once
// The save folder as the SDK files see it.

#include <filesystem>
#include <string>

namespace wh {

// Makes the folder (owner-only when this call creates it). False, with the
// reason in why, when it cannot be made.
bool ensureSaveFolder(const std::filesystem::path& folder, std::string& why);

}  // namespace wh
