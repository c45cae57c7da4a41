#pragma once
// The ghosts, one file a mission in the ghosts/ folder of the save folder
// ("career-3.ghost"). A ghost file is of the replays' family: JSON with the
// content version it was made with, then a line "checksum <fingerprint>".
// The poses are whole millimetres and ten-thousandths of the rotation's
// quaternion, which is finer than anyone can see and a third the size of text floats.
//
// A damaged file is renamed "<name>.damaged-<time>" and left there; one of
// other content or of another mission is left as it is until a faster run
// of this content replaces it.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/ghosts.h"

namespace wh {

class GhostFolder final : public GhostStore {
public:
    // folder need not exist yet: it is made, owner-only, with the first ghost.
    GhostFolder(std::filesystem::path folder, std::filesystem::path contentDir);

    std::optional<GhostRun> load(std::string_view mission) override;
    bool keepIfFaster(std::string_view mission, const GhostRun& run) override;
    std::size_t count() override;
    std::size_t removeAll() override;

    const std::filesystem::path& folder() const { return folder_; }
    static constexpr const char* kExtension = ".ghost";

    enum class Found { None, Usable, Foreign, Damaged };
    // What the text of a ghost file holds for mission on content version
    // content (never None); why says what is wrong with it.
    static Found examineText(const std::string& all, std::string_view mission, const std::string& content,
                             GhostRun& run, std::string& why);

private:
    // The ghost file of mission and what it holds; why says what is wrong with it.
    Found examine(std::string_view mission, GhostRun& run, std::string& why);
    // False, after logging why, when the ghosts folder is a link or not a folder of ours.
    bool folderUsable() const;
    std::string text(std::string_view mission, const GhostRun& run);
    // Renames a damaged file aside; the new name, or empty (why says why).
    std::filesystem::path keepAside(const std::filesystem::path& file, std::string& why);
    const std::string& contentVersion();
    std::filesystem::path fileOf(std::string_view mission) const;

    std::filesystem::path folder_;
    std::filesystem::path contentDir_;
    std::optional<std::string> contentVersion_;  // worked out once, when a ghost is first read or written
};

}  // namespace wh
