/*
 * Appends one JSON line per event to the analytics file and also keeps each event's name in
 * memory. logEvent() opens and closes the file for each event it writes. The first failure to open
 * or write sets unwritable_, and openFile() then refuses for the rest of the run, so the error is
 * logged once rather than per event.
 */
#include "engine/sdk/JsonlAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/SaveFolder.h"
#include "platform/log.h"

namespace wh {

namespace {

// Four words give eight hex digits each, 32 characters in all. Digits come lowest nibble first, so
// the word 0x1A adds "a1000000".
std::string randomSessionId() {
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        unsigned word = device();
        for (int n = 0; n < 8; ++n, word >>= 4) id += kHex[word & 0xF];
    }
    return id;
}

// write() may take only part of the text or be interrupted by a signal, so it loops from where the
// last call stopped.
bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

JsonlAnalytics::JsonlAnalytics(std::filesystem::path saveDir, Clock clock)
    : saveDir_(std::move(saveDir)), clock_(std::move(clock)), session_(randomSessionId()) {}

int JsonlAnalytics::openFile() {
    if (unwritable_) return -1;
    std::string why;
    const bool folder = ensureSaveFolder(saveDir_, why);
    const std::string path = filePath().string();
    const int fd = folder ? openSaveFile(path, O_WRONLY | O_CREAT | O_APPEND, why) : -1;
    if (fd < 0) {
        unwritable_ = true;
        logError("analytics: cannot write " + path + " (" + why +
                 "); events are kept in memory only for this run. Check the save folder (--save-dir)");
        return -1;
    }
    ::fchmod(fd, S_IRUSR | S_IWUSR);  // owner-only, also for a file made by someone else
    return fd;
}

// A failure here also sets unwritable_, so later events don't try the file again.
bool JsonlAnalytics::checkDependencies() {
    const int fd = openFile();
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

void JsonlAnalytics::logEvent(std::string_view name) {
    // Kept before the enabled check, so loggedEvents() also holds events logged while collection
    // is off.
    events_.emplace_back(name);
    if (!enabled_) return;
    const int fd = openFile();
    if (fd < 0) return;
    nlohmann::ordered_json line;
    line["time"] = clock_ ? clock_() : 0.0;
    line["session"] = session_;
    // Names are the game's own texts; bad UTF-8 is replaced rather than lost.
    line["name"] = std::string(name);
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (!writeAll(fd, text)) {
        unwritable_ = true;
        logError("analytics: writing " + filePath().string() + " failed (" + std::strerror(errno) +
                 "); events are kept in memory only for this run");
    }
    ::close(fd);
}

}  // namespace wh
