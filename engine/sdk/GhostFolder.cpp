/*
 * Keeps one recorded run per mission as a file of JSON followed by a checksum line, and replaces
 * it only by a run with fewer steps. Loading and keeping both go through examine, which sorts the
 * file on disk into none, usable, foreign or damaged; the callers then decide what to do with it.
 * A damaged file is renamed aside, while a foreign one is left alone on loading and may be
 * overwritten on keeping. The word order and units that text writes must match what fromJson
 * reads, and the content version, worked out once, ties each run to the content it was made with.
 */
#include "engine/sdk/GhostFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Fingerprint.h"
#include "engine/core/OutsideFile.h"
#include "engine/core/SaveFolder.h"
#include "engine/scenefile/ContentVersion.h"
#include "platform/log.h"

namespace wh {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Starts with a newline on purpose: the JSON is written on one line and escapes newlines inside
// strings, so this mark cannot occur within the body.
constexpr std::string_view kChecksum = "\nchecksum ";
constexpr const char* kKind = "wheelhouse ghost";
constexpr int kFormat = 1;
constexpr int kPoseWords = 7;                   // x y z in millimetres, then the quaternion's x y z w
constexpr float kMillimetres = 1000.0F;         // per metre
constexpr float kRotationUnits = 10000.0F;      // per unit of a quaternion component
constexpr std::size_t kMostPoses = 500'000;     // nearly three hours of steps; more is a damaged count
constexpr std::size_t kMostBytes = 48'000'000;  // the most poses, at the widest words

// The mission becomes a file name. Without slashes and dots it cannot lead out of the folder, and
// an empty name is refused.
bool validMission(std::string_view mission) {
    return !mission.empty() && std::all_of(mission.begin(), mission.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

// Rounds to a whole number of units: 1.5 m at 1000 per metre gives 1500. Values beyond the int
// range are held at its ends, so 3,000,000 m gives 2147483647 instead of an overflowing cast;
// double is used because float cannot hold that limit exactly.
int word(float value, float units) {
    const double scaled = std::round(static_cast<double>(value) * units);
    constexpr double kLimit = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(scaled, -kLimit, kLimit));
}

bool readAll(const fs::path& file, std::string& out, std::string& why) {
    const int fd = openSaveFile(file, O_RDONLY, why);
    if (fd < 0) return false;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal cut the call short before any data came; that is no error, so it is tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The message is made before close, which may change errno.
            why = file.string() + ": " + std::generic_category().message(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        // Tested before appending, so out never grows past kMostBytes.
        if (out.size() + static_cast<std::size_t>(n) > kMostBytes) {
            why = "it is larger than any ghost can be";
            ::close(fd);
            return true;  // read as far as the limit: the checksum refuses it
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

// The run in j, or false when a field is missing or out of range.
bool fromJson(const json& j, GhostRun& run) {
    // Each contains comes before the [] on the same key, because [] on a const object must not be
    // given a missing key.
    if (!j.contains("vehicle") || !j["vehicle"].is_number_integer() || !j.contains("vehicleName") ||
        !j["vehicleName"].is_string() || !j.contains("poses") || !j["poses"].is_array()) {
        return false;
    }
    run.vehicle = j["vehicle"].get<int>();
    run.vehicleName = j["vehicleName"].get<std::string>();
    const json& words = j["poses"];
    // The list must hold whole poses: 14 words are two poses, 15 are refused. A run without poses
    // is refused as well.
    if (run.vehicle < 0 || words.empty() || words.size() % kPoseWords != 0 || words.size() / kPoseWords > kMostPoses)
        return false;
    run.poses.reserve(words.size() / kPoseWords);
    float w[kPoseWords];
    for (std::size_t i = 0; i < words.size(); i += kPoseWords) {
        for (std::size_t k = 0; k < kPoseWords; ++k) {
            if (!words[i + k].is_number_integer()) return false;
            w[k] = static_cast<float>(words[i + k].get<int>());
        }
        // The constructor takes w first, while the file has x y z w, hence w[6] before w[3].
        Quat q(w[6] / kRotationUnits, w[3] / kRotationUnits, w[4] / kRotationUnits, w[5] / kRotationUnits);
        // A rotation that was written here has a length close to 1 even after rounding; one near
        // zero has no direction and could not be normalized.
        if (glm::length(q) < 0.5F) return false;
        run.poses.push_back({Vec3(w[0], w[1], w[2]) / kMillimetres, glm::normalize(q)});
    }
    return true;
}

}  // namespace

GhostFolder::GhostFolder(fs::path folder, fs::path contentDir)
    : folder_(std::move(folder)), contentDir_(std::move(contentDir)) {}

fs::path GhostFolder::fileOf(std::string_view mission) const { return folder_ / (std::string(mission) + kExtension); }

// Worked out on first use and then kept, so a change to the content folder during the run is not
// noticed.
const std::string& GhostFolder::contentVersion() {
    if (!contentVersion_) contentVersion_ = wh::contentVersion(contentDir_);
    return *contentVersion_;
}

// Asked before a ghost is read, kept or removed; a reason other than the empty string means the
// folder is left untouched.
bool GhostFolder::folderUsable() const {
    const std::string unsafe = unsafeSaveSubfolder(folder_);
    if (unsafe.empty()) return true;
    logError("ghost: " + unsafe + "; no ghost is read, kept or removed there");
    return false;
}

// Sorts the mission's file without changing it. run may be partly filled on other results, so use
// it only with Usable; why then says what was wrong.
GhostFolder::Found GhostFolder::examine(std::string_view mission, GhostRun& run, std::string& why) {
    const fs::path file = fileOf(mission);
    struct stat st;
    // lstat looks at the entry itself, so a link whose target is gone still counts as present and
    // is not taken for a free name.
    if (::lstat(file.c_str(), &st) != 0) return Found::None;
    std::string all;
    if (!readAll(file, all, why)) return Found::Foreign;  // a link or another user's file: not ours to move
    return examineText(all, mission, contentVersion(), run, why);
}

// The order of the tests matters: the checksum comes first, so later faults are not put down to a
// cut-off file. Damaged makes the callers move the file aside; Foreign is for an intact file that
// belongs to another mission or content version.
GhostFolder::Found GhostFolder::examineText(const std::string& all, std::string_view mission,
                                            const std::string& content, GhostRun& run, std::string& why) {
    const auto mark = all.rfind(kChecksum);
    if (mark == std::string::npos) {
        why = "it has no checksum line";
        return Found::Damaged;
    }
    const std::string body = all.substr(0, mark);
    std::string sum = all.substr(mark + kChecksum.size());
    // Takes off the one newline that text puts at the end; the rest must equal the fingerprint of
    // everything before the mark.
    if (!sum.empty() && sum.back() == '\n') sum.pop_back();
    if (sum != Fingerprint::of(body)) {
        why = "its checksum does not match: the file was cut short or changed";
        return Found::Damaged;
    }
    if (!jsonNestingWithin(body, kMostJsonNesting)) {
        why = "it nests deeper than any ghost does";
        return Found::Damaged;
    }
    // With exceptions turned off, bad JSON gives a discarded value, which is no object and so
    // fails the next test.
    const json j = json::parse(body, nullptr, false);
    if (!j.is_object() || !j.contains("kind") || j["kind"] != kKind || !j.contains("format") ||
        j["format"] != kFormat || !j.contains("content") || !j["content"].is_string() || !j.contains("mission") ||
        !j["mission"].is_string()) {
        why = "it is not a ghost of format " + std::to_string(kFormat) + " of this game";
        return Found::Damaged;
    }
    if (j["mission"].get<std::string>() != mission) {
        why = "it is the ghost of " + j["mission"].get<std::string>();
        return Found::Foreign;
    }
    if (j["content"].get<std::string>() != content) {
        why = "it was made with content version " + j["content"].get<std::string>() + ", this is content version " +
              content;
        return Found::Foreign;
    }
    if (!fromJson(j, run)) {
        why = "a field is missing or out of range";
        return Found::Damaged;
    }
    return Found::Usable;
}

// Returns the new path, or an empty one with why set; the callers test for the empty path.
fs::path GhostFolder::keepAside(const fs::path& file, std::string& why) {
    const std::string base = file.string() + ".damaged-" + fileTimestamp();
    fs::path aside = base;
    struct stat st;
    // rename would silently replace an existing file, so a free name is looked for first: the base
    // name, then "-2", "-3" and so on up to "-999".
    for (int n = 2; ::lstat(aside.c_str(), &st) == 0; ++n) {
        if (n > 999) {
            why = "too many damaged copies already";
            return {};
        }
        aside = base + "-" + std::to_string(n);
    }
    if (::rename(file.c_str(), aside.c_str()) != 0) {
        why = std::generic_category().message(errno);
        return {};
    }
    return aside;
}

// Only a usable file gives a run; in every other case the game plays without a ghost, and except
// when there is simply no file the reason is logged.
std::optional<GhostRun> GhostFolder::load(std::string_view mission) {
    if (!validMission(mission)) {
        logError("ghost: \"" + std::string(mission) + "\" is not a mission name; playing without a ghost");
        return std::nullopt;
    }
    if (!folderUsable()) return std::nullopt;
    GhostRun run;
    std::string why;
    const fs::path file = fileOf(mission);
    switch (examine(mission, run, why)) {
        case Found::None:
            return std::nullopt;
        case Found::Usable:
            return run;
        case Found::Foreign:
            logInfo("ghost: " + file.string() + " is not used: " + why + "; playing without a ghost");
            return std::nullopt;
        case Found::Damaged: {
            std::string reason;
            const fs::path aside = keepAside(file, reason);
            logError("ghost: " + file.string() + " is damaged (" + why + "); " +
                     (aside.empty() ? "it could not be moved aside (" + reason + ")"
                                    : "it is kept as " + aside.filename().string()) +
                     "; playing without a ghost");
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Must stay in step with fromJson and examineText: seven words per pose in this order, and the
// checksum taken over exactly the bytes of body.
std::string GhostFolder::text(std::string_view mission, const GhostRun& run) {
    json words = json::array();
    for (const GhostPose& p : run.poses) {
        words.push_back(word(p.position.x, kMillimetres));
        words.push_back(word(p.position.y, kMillimetres));
        words.push_back(word(p.position.z, kMillimetres));
        words.push_back(word(p.rotation.x, kRotationUnits));
        words.push_back(word(p.rotation.y, kRotationUnits));
        words.push_back(word(p.rotation.z, kRotationUnits));
        words.push_back(word(p.rotation.w, kRotationUnits));
    }
    json j;
    j["kind"] = kKind;
    j["format"] = kFormat;
    j["content"] = contentVersion();
    j["mission"] = std::string(mission);
    j["vehicle"] = run.vehicle;
    j["vehicleName"] = run.vehicleName;
    j["steps"] = run.poses.size();
    j["poses"] = std::move(words);
    const std::string body = j.dump();
    return body + std::string(kChecksum) + Fingerprint::of(body) + "\n";
}

// Returns true only when the run was written. An empty or overlong run is refused up front, since
// fromJson would not accept it when read back.
bool GhostFolder::keepIfFaster(std::string_view mission, const GhostRun& run) {
    if (!validMission(mission) || run.poses.empty() || run.poses.size() > kMostPoses || !folderUsable()) return false;
    GhostRun kept;
    std::string why;
    const fs::path file = fileOf(mission);
    switch (examine(mission, kept, why)) {
        case Found::Usable:
            // One pose is stored per step, so fewer poses mean a faster run. A tie keeps the old
            // ghost: 3000 against 3000 changes nothing.
            if (kept.poses.size() <= run.poses.size()) return false;
            break;
        case Found::Damaged: {
            std::string reason;
            // The write below would replace the damaged file, so it must be moved away first; if
            // that fails, the new run is given up rather than the old file.
            if (keepAside(file, reason).empty()) {
                logError("ghost: " + file.string() + " is damaged (" + why + ") and could not be moved aside (" +
                         reason + "); the new ghost is not kept");
                return false;
            }
            break;
        }
        case Found::Foreign:
            // A foreign ghost is not compared, as its run belongs to other content or another
            // mission; the new one replaces it however slow it is, unless the file itself may not
            // be written.
            if (const std::string unsafe = unsafeSaveFile(file); !unsafe.empty()) {
                logError("ghost: the new ghost is not kept: " + unsafe);
                return false;
            }
            break;
        case Found::None:
            break;
    }
    // The folder must exist before the file can be written, and the || stops at the first failure,
    // whose reason is then in why.
    if (!ensureSaveFolder(folder_, why) || !replaceSaveFile(file, text(mission, run), why)) {
        logError("ghost: cannot keep the ghost " + file.string() + ": " + why);
        return false;
    }
    logInfo("ghost: kept the run of " + std::string(mission) + " (" + std::to_string(run.poses.size()) +
            " steps) as its ghost");
    return true;
}

namespace {

// The plain ghost files of folder (no links, no damaged copies).
std::vector<fs::path> ghostFiles(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    // The error_code forms do not throw; a folder that does not exist simply gives an empty list.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->symlink_status(ec).type() == fs::file_type::regular &&
            it->path().extension() == GhostFolder::kExtension)
            out.push_back(it->path());
    }
    return out;
}

}  // namespace

// Asks about the folder directly instead of through folderUsable, so that merely counting logs
// nothing.
std::size_t GhostFolder::count() { return unsafeSaveSubfolder(folder_).empty() ? ghostFiles(folder_).size() : 0; }

std::size_t GhostFolder::removeAll() {
    if (!folderUsable()) return 0;
    std::size_t removed = 0;
    // The list is complete before the first removal, so the folder is not changed while it is
    // being walked. A file that cannot be removed is logged and the others are still tried.
    for (const fs::path& file : ghostFiles(folder_)) {
        if (::unlink(file.c_str()) == 0) {
            ++removed;
        } else {
            logError("ghost: cannot remove " + file.string() + ": " + std::generic_category().message(errno));
        }
    }
    logInfo("ghost: removed " + std::to_string(removed) + " ghost(s) from " + folder_.string());
    return removed;
}

}  // namespace wh
