/*
 * Opens web and store addresses by starting the desktop's opener as a separate process, and
 * answers setting lookups from a map fixed at construction. Each address passes a scheme and
 * character check before anything is recorded or started. A headless run records and logs the
 * address but starts no process, and reports success.
 */
#include "engine/core/DesktopOs.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"

extern char** environ;

namespace wh {

DesktopOs::DesktopOs(bool headless, std::map<std::string, std::string, std::less<>> config)
    : headless_(headless), config_(std::move(config)) {}

bool DesktopOs::allowedAddress(std::string_view address) {
    auto lower = [](std::string_view s) {
        std::string out(s);
        for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    const std::string a = lower(address.substr(0, 10));
    for (const char* scheme : {"http://", "https://", "market://"}) {
        if (a.rfind(scheme, 0) == 0) {
            // No control characters or spaces: the address is passed on as one argument.
            for (char c : address) {
                // The cast matters where char is signed: bytes of 0x80 and above would turn
                // negative and be refused as control characters.
                if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
            }
            return address.size() > std::string_view(scheme).size();
        }
    }
    return false;
}

bool DesktopOs::openAddress(std::string_view address) {
    if (!allowedAddress(address)) {
        logError("refused to open \"" + std::string(address) + "\": only http, https and market addresses open");
        return false;
    }
    opened_.emplace_back(address);
    if (headless_) {
        logInfo("would open " + std::string(address));
        return true;
    }
    std::string target(address);
    // The argument vector needs writable char pointers and a closing null. It points into target,
    // which must live until the spawn call returns.
    std::vector<char*> argv{const_cast<char*>("xdg-open"), target.data(), nullptr};
    pid_t pid = 0;
    // Zero means only that the process started; the opener's own exit status is not reported.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) {
        logError("could not start xdg-open to open " + target);
        return false;
    }
    // Reap the opener when it exits so that no zombie is left behind.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    logInfo("opened " + target);
    return true;
}

std::string DesktopOs::config(std::string_view key, std::string_view fallback) const {
    auto it = config_.find(key);
    return it == config_.end() ? std::string(fallback) : it->second;
}

void DesktopOs::setFrameRate(int framesPerSecond) {
    // A display refreshes 30 to 120 times a second; nothing else is asked for.
    frameRate_ = std::clamp(framesPerSecond, 30, 120);
}

}  // namespace wh
