#include "engine/sdk/LocalConsent.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/sdk/SaveFolder.h"
#include "platform/log.h"

namespace wh {

namespace {

constexpr const char* kAcceptedKey = "accepted";

// Writes the file next to its final name and renames it, so a crash leaves
// either the old decision or the new one. Owner-only permissions.
bool writeFileAtomically(const std::filesystem::path& path, const std::string& text, std::string& why) {
    const std::string temp = path.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    if (!ok) why = std::strerror(errno);
    ok = ::close(fd) == 0 && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        why = std::strerror(errno);
        ok = false;
    }
    if (!ok) std::remove(temp.c_str());
    return ok;
}

}  // namespace

LocalConsent::LocalConsent(std::filesystem::path saveDir, bool autoAccept)
    : saveDir_(std::move(saveDir)), autoAccept_(autoAccept) {
    readStored();
}

void LocalConsent::readStored() {
    const std::filesystem::path path = filePath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json stored = nlohmann::json::parse(text.str(), nullptr, false);
    if (in && stored.is_object() && stored.contains(kAcceptedKey) && stored[kAcceptedKey].is_boolean()) {
        decision_ = stored[kAcceptedKey].get<bool>();
        return;
    }
    // Kept for a look rather than overwritten; the player is asked again.
    const std::string stem = path.string() + ".unreadable-" + std::to_string(std::time(nullptr));
    std::filesystem::path aside = stem;
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) aside = stem + "-" + std::to_string(n);
    std::filesystem::rename(path, aside, ec);
    logError("consent: " + path.string() + " is not a stored decision (expected {\"accepted\": true or false}); " +
             (ec ? "it could not be moved aside (" + ec.message() + ")" : "moved it to " + aside.string()) +
             "; the consent form will be shown again");
}

void LocalConsent::store(bool accept) {
    decision_ = accept;
    std::string why;
    const nlohmann::json file = {{kAcceptedKey, accept}};
    if (!ensureSaveFolder(saveDir_, why) || !writeFileAtomically(filePath(), file.dump() + "\n", why)) {
        logError("consent: cannot store the decision in " + filePath().string() + " (" + why +
                 "); it holds for this run only. Check the save folder (--save-dir)");
    }
}

void LocalConsent::requestInfo(std::function<void(bool canRequestAds, bool formAvailable)> done) {
    std::optional<bool> decision;
    {
        std::lock_guard lock(mutex_);
        decision = decision_;
    }
    if (!done) return;
    if (decision) {
        done(*decision, false);
    } else {
        done(false, true);
    }
}

void LocalConsent::showFormIfRequired(std::function<void()> done) {
    bool decided = true;
    std::function<void()> now;
    {
        std::lock_guard lock(mutex_);
        if (decision_) {
            now = std::move(done);
        } else {
            decided = false;
            pending_ = true;
            waiting_.push_back(std::move(done));
        }
    }
    if (now) {
        now();
    } else if (!decided && autoAccept_) {
        answer(true);
    }
}

bool LocalConsent::pendingForm() const {
    std::lock_guard lock(mutex_);
    return pending_;
}

bool LocalConsent::answer(bool accept) {
    std::vector<std::function<void()>> waiting;
    {
        std::lock_guard lock(mutex_);
        if (!pending_) return false;
        pending_ = false;
        store(accept);
        waiting.swap(waiting_);
    }
    for (auto& done : waiting) {
        if (done) done();
    }
    return true;
}

std::optional<bool> LocalConsent::decision() const {
    std::lock_guard lock(mutex_);
    return decision_;
}

}  // namespace wh
