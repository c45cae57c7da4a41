/*
 * Boils a content folder down to one short text by feeding its file names and bytes, in sorted
 * order, into a single Fingerprint.
 */
#include "engine/scenefile/ContentVersion.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Fingerprint.h"

namespace wh {

std::string contentVersion(const std::filesystem::path& contentDir) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(contentDir, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = fs::relative(it->path(), contentDir, ec).generic_string();
        // Only the start of the relative path is tested, so a scenarios folder deeper down still
        // counts.
        if (name.rfind("scenarios/", 0) != 0) names.push_back(name);
    }
    // Directory order differs between file systems; the version must not.
    std::sort(names.begin(), names.end());
    Fingerprint f;
    f.add("simulation " + std::to_string(kSimulationRevision));
    for (const std::string& name : names) {
        std::ifstream in(contentDir / name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        f.add(name);
        // A file name cannot hold a NUL, so this marks the name's end: "level1" of 2 bytes and
        // "level" of 12 would otherwise both begin "level12".
        f.add(std::string_view("\0", 1));
        f.add(std::to_string(bytes.size()));
        f.add(bytes);
    }
    return f.hex();
}

}  // namespace wh
