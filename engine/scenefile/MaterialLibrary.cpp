/*
 * Turns a JSON object of names and colours into shared Material objects and looks them up by name;
 * a bad entry costs only itself, and a missing file adds none and is no error.
 */
#include "engine/scenefile/MaterialLibrary.h"

#include "engine/scenefile/FieldReader.h"
#include "engine/scenefile/ParsedFile.h"

namespace wh {

void MaterialLibrary::load(const std::filesystem::path& file, std::vector<std::string>& errors) {
    if (!std::filesystem::exists(file)) return;
    std::string error;
    auto parsed = ParsedFile::read(file, "content/materials.json", error);
    if (!parsed) {
        errors.push_back(error);
        return;
    }
    if (!parsed->root().is_object()) {
        errors.push_back("content/materials.json: expected an object of material names and colours");
        return;
    }
    for (const auto [key, value] : objectOf(parsed->root())) {
        const std::string name(key);
        float v[4] = {1.0F, 1.0F, 1.0F, 1.0F};
        // A list of the wrong length fails before v is touched, so three numbers leave alpha at 1.
        if (!readNumbers(value, v, 4) && !readNumbers(value, v, 3)) {
            errors.push_back("content/materials.json: " + name + ": expected a colour as [r, g, b, a]");
            continue;
        }
        auto m = std::make_shared<Material>();
        m->name = name;
        m->color = Color{v[0], v[1], v[2], v[3]};
        // A name given twice keeps the later colour.
        materials_[name] = m;
    }
}

MaterialRef MaterialLibrary::find(std::string_view name) const {
    auto it = materials_.find(name);
    // Null is the answer for an unknown name, which FieldReader turns into its message.
    return it == materials_.end() ? nullptr : it->second;
}

}  // namespace wh
