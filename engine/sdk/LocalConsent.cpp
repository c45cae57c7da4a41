/*
 * Keeps the player's consent decision, read from disk at construction and written back when an
 * answer comes. showFormIfRequired() either runs its callback at once or marks the form pending
 * and queues the callback, which answer() releases later. The mutex guards the decision, the
 * pending flag and the queue, and callbacks run after it is released, so they may call back into
 * this object.
 */
#include "engine/sdk/LocalConsent.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/SaveFolder.h"
#include "platform/log.h"

namespace wh {

namespace {

constexpr const char* kAcceptedKey = "accepted";

}  // namespace

LocalConsent::LocalConsent(std::filesystem::path saveDir, bool formAvailable)
    : saveDir_(std::move(saveDir)), formAvailable_(formAvailable) {
    readStored();
}

void LocalConsent::readStored() {
    const std::filesystem::path path = filePath();
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and goes on to
    // openSaveFile. With no file at all, decision_ stays empty and nothing is logged.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return;
    std::string why;
    const int fd = openSaveFile(path, O_RDONLY, why);
    if (fd < 0) {
        // A link, or a file we may not read, says nothing about its content:
        // it is left where it is and the player is asked again.
        logError("consent: cannot read " + why + "; the consent form will be shown again");
        return;
    }
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            logError("consent: cannot read " + path.string() + ": " + std::strerror(errno) +
                     "; the consent form will be shown again");
            ::close(fd);
            return;
        }
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // With exceptions off, bad JSON gives a discarded value, which fails is_object() and so takes
    // the same path as a wrong shape.
    const nlohmann::json stored = nlohmann::json::parse(text, nullptr, false);
    if (stored.is_object() && stored.contains(kAcceptedKey) && stored[kAcceptedKey].is_boolean()) {
        decision_ = stored[kAcceptedKey].get<bool>();
        return;
    }
    // Kept for a look rather than overwritten; the player is asked again.
    const std::string stem = path.string() + ".unreadable-" + std::to_string(std::time(nullptr));
    std::filesystem::path aside = stem;
    // Two bad files within one second would share a name, so the second gets "-2", the next "-3",
    // and no earlier copy is replaced.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n) {
        aside = stem + "-" + std::to_string(n);
    }
    std::filesystem::rename(path, aside, ec);
    logError("consent: " + path.string() + " is not a stored decision (expected {\"accepted\": true or false}); " +
             (ec ? "it could not be moved aside (" + ec.message() + ")" : "moved it to " + aside.string()) +
             "; the consent form will be shown again");
}

// Callers hold mutex_. The decision is set before the write, so it counts for this run even when
// the file cannot be replaced.
void LocalConsent::store(bool accept) {
    decision_ = accept;
    std::string why;
    const nlohmann::json file = {{kAcceptedKey, accept}};
    if (!ensureSaveFolder(saveDir_, why) || !replaceSaveFile(filePath(), file.dump() + "\n", why)) {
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
        // Once decided there is no form left to offer, so the second argument is false even when
        // formAvailable_ is true.
        done(*decision, false);
    } else {
        done(false, formAvailable_);
    }
}

// Several callers may wait on the same form; each callback joins the queue and they run in the
// order they came.
void LocalConsent::showFormIfRequired(std::function<void()> done) {
    std::function<void()> now;
    {
        std::lock_guard lock(mutex_);
        if (!decision_ && formAvailable_) {
            pending_ = true;
            waiting_.push_back(std::move(done));
        } else {
            now = std::move(done);
        }
    }
    if (now) now();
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
        // Taking the queue out under the lock leaves waiting_ empty, so each callback runs once,
        // and one that asks again starts from a clean list.
        waiting.swap(waiting_);
    }
    for (auto& done : waiting) {
        if (done) done();
    }
    return true;
}

void LocalConsent::decide(bool accept) {
    // answer() returns false when no form is pending; the decision is then stored here, replacing
    // any earlier one.
    if (answer(accept)) return;
    std::lock_guard lock(mutex_);
    store(accept);
}

std::optional<bool> LocalConsent::decision() const {
    std::lock_guard lock(mutex_);
    return decision_;
}

}  // namespace wh
