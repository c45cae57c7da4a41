#pragma once
// The shared paint materials of content/materials.json. They live for the
// whole run, so a colour set in one scene still shows in the next.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fields.h"

namespace wh {

class MaterialLibrary {
public:
    // A missing file gives an empty library; a malformed one adds error lines.
    void load(const std::filesystem::path& file, std::vector<std::string>& errors);
    MaterialRef find(std::string_view name) const;
    const std::map<std::string, MaterialRef, std::less<>>& all() const { return materials_; }

private:
    std::map<std::string, MaterialRef, std::less<>> materials_;
};

}  // namespace wh
