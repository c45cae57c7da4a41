#include "engine/core/Log.h"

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
std::shared_ptr<spdlog::logger>& logger() {
    static std::shared_ptr<spdlog::logger> l = [] {
        auto made = std::make_shared<spdlog::logger>("wheelhouse", std::make_shared<spdlog::sinks::stderr_sink_mt>());
        made->set_pattern("[%H:%M:%S.%e] [%l] %v");
        return made;
    }();
    return l;
}
}  // namespace

void initLogging(const std::filesystem::path& saveDir, bool toStderr) {
    std::vector<spdlog::sink_ptr> sinks;
    if (toStderr) sinks.push_back(std::make_shared<spdlog::sinks::stderr_sink_mt>());
    try {
        const auto file = saveDir / "wheelhouse.log";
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
        if (!toStderr) sinks.push_back(std::make_shared<spdlog::sinks::stderr_sink_mt>());
        logger()->error("cannot write the log file in {}: {}", saveDir.string(), e.what());
    }
    auto made = std::make_shared<spdlog::logger>("wheelhouse", sinks.begin(), sinks.end());
    made->set_pattern("[%H:%M:%S.%e] [%l] %v");
    made->flush_on(spdlog::level::info);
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
