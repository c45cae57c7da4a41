#pragma once
// The diagnostic log: standard error and, once a save folder is known, a file in it.

#include <filesystem>

namespace wh {

// Call once at start-up; before it, lines go to standard error only.
void initLogging(const std::filesystem::path& saveDir, bool toStderr);
void shutdownLogging();

}  // namespace wh
