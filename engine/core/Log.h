#pragma once
// The diagnostic log: standard error and, once its folder is known, a file in it.

#include <filesystem>
#include <functional>
#include <string_view>

namespace wh {

// The lines a log keeps: errors only, errors and information, or none.
enum class LogLevel { Error, Info, Off };

// Call once at start-up; before it, lines go to standard error only.
void initLogging(const std::filesystem::path& folder, bool toStderr, LogLevel level = LogLevel::Info);
void shutdownLogging();

// Sees every line as it is written (the scenario runner's expect-log), on the
// thread that writes it. An empty function removes the listener.
using LogListener = std::function<void(bool isError, std::string_view line)>;
void setLogListener(LogListener listener);

}  // namespace wh
