#pragma once
// Diagnostic lines. They go to the log, never to the player.

#include <string_view>

namespace wh {

void logInfo(std::string_view line);
void logError(std::string_view line);

}  // namespace wh
