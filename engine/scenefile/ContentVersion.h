#pragma once
// The version of a content folder: a fingerprint of the name and bytes of
// every file the game loads from it. The scenarios are left out: they are
// scripts that drive the game, not part of it.

#include <filesystem>
#include <string>

namespace wh {

// Sixteen hexadecimal digits; the same folder always gives the same text.
std::string contentVersion(const std::filesystem::path& contentDir);

}  // namespace wh
