/*
 * Builds the .json files of the scenes and templates folders with one SceneBuilder and returns the
 * error lines from reading and building them. The built objects are not looked at further and go
 * away with each BuildResult.
 */
#include "engine/scenefile/ContentCheck.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/scenefile/SceneBuilder.h"

namespace wh {

std::vector<std::string> checkContent(Engine& engine) {
    namespace fs = std::filesystem;
    std::vector<std::string> errors;
    // Called with a bare template name, which becomes both the path to read and the label used in
    // errors.
    SceneBuilder builder(engine, [&](const std::string& name, std::string& err) {
        return ParsedFile::read(engine.contentDir() / "templates" / (name + ".json"),
                                "content/templates/" + name + ".json", err);
    });
    for (const char* folder : {"scenes", "templates"}) {
        const fs::path dir = engine.contentDir() / folder;
        // A content folder without scenes or without templates is not an error.
        if (!fs::exists(dir)) continue;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        }
        // Sorted because directory order is unspecified, which keeps the report stable.
        std::sort(files.begin(), files.end());
        for (const auto& path : files) {
            const std::string label = std::string("content/") + folder + "/" + path.filename().string();
            std::string error;
            auto file = ParsedFile::read(path, label, error);
            // An unreadable file costs one error line and the rest are still checked.
            if (!file) {
                errors.push_back(error);
                continue;
            }
            BuildResult built =
                std::string(folder) == "scenes" ? builder.buildScene(*file) : builder.buildTemplate(*file);
            errors.insert(errors.end(), built.errors.begin(), built.errors.end());
        }
    }
    return errors;
}

}  // namespace wh
