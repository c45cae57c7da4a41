#include "engine/core/Log.h"

#ifdef __ANDROID__
#include <spdlog/sinks/android_sink.h>
#endif
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>

#include "engine/core/SaveFolder.h"
#include "platform/log.h"

namespace wh {

namespace {
// Where a line is seen as it is written: the system log on Android (a phone
// has no standard error anyone reads), standard error elsewhere.
spdlog::sink_ptr consoleSink() {
#ifdef __ANDROID__
    return std::make_shared<spdlog::sinks::android_sink_mt>("wheelhouse");
#else
    return std::make_shared<spdlog::sinks::stderr_sink_mt>();
#endif
}

std::shared_ptr<spdlog::logger>& logger() {
    static std::shared_ptr<spdlog::logger> l = [] {
        auto made = std::make_shared<spdlog::logger>("wheelhouse", consoleSink());
        made->set_pattern("[%H:%M:%S.%e] [%l] %v");
        return made;
    }();
    return l;
}
}  // namespace

void initLogging(const std::filesystem::path& folder, bool toStderr, LogLevel level) {
    std::vector<spdlog::sink_ptr> sinks;
    if (toStderr) sinks.push_back(consoleSink());
    try {
        const auto file = folder / "wheelhouse.log";
        // Made (or checked) here, never through a link; the log sits beside the
        // save and is owner-only like it.
        std::string why;
        const int fd = openSaveFile(file, O_WRONLY | O_CREAT, why);
        if (fd < 0) throw spdlog::spdlog_ex(why);
        ::fchmod(fd, S_IRUSR | S_IWUSR);
        ::close(fd);
        sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), true));
    } catch (const spdlog::spdlog_ex& e) {
        // The game goes on without a log file.
        if (!toStderr) sinks.push_back(consoleSink());
        logger()->error("cannot write the log file in {}: {}", folder.string(), e.what());
    }
    auto made = std::make_shared<spdlog::logger>("wheelhouse", sinks.begin(), sinks.end());
    made->set_pattern("[%H:%M:%S.%e] [%l] %v");
    made->flush_on(spdlog::level::info);
    made->set_level(level == LogLevel::Error  ? spdlog::level::err
                    : level == LogLevel::Info ? spdlog::level::info
                                              : spdlog::level::off);
    logger() = made;
}

void shutdownLogging() { logger()->flush(); }

namespace {
std::mutex& listenerMutex() {
    static std::mutex m;
    return m;
}
LogListener& listener() {
    static LogListener l;
    return l;
}
void tell(bool isError, std::string_view line) {
    std::lock_guard lock(listenerMutex());
    if (listener()) listener()(isError, line);
}
}  // namespace

void setLogListener(LogListener l) {
    std::lock_guard lock(listenerMutex());
    listener() = std::move(l);
}

void logInfo(std::string_view line) {
    logger()->info("{}", line);
    tell(false, line);
}

void logError(std::string_view line) {
    logger()->error("{}", line);
    tell(true, line);
}

}  // namespace wh
