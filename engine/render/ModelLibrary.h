#pragma once
// The models of content/models, loaded from glTF once per file and kept for
// the whole run. A file that is missing or damaged is reported once, with
// the reason, and stays unloaded.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/render/ModelData.h"

namespace wh {

class ModelLibrary {
public:
    explicit ModelLibrary(std::filesystem::path modelsDir);

    // The model of file (a path under the models folder), or nullptr with
    // error set to a line naming the file and what is wrong with it.
    const ModelData* load(const std::string& file, std::string& error);

    // Reads one glTF file (binary or text) into plain data.
    static std::unique_ptr<ModelData> read(const std::filesystem::path& path, const std::string& label,
                                           std::string& error);

private:
    struct Entry {
        std::unique_ptr<ModelData> model;
        std::string error;
    };
    std::filesystem::path dir_;
    std::map<std::string, Entry> entries_;
};

}  // namespace wh
