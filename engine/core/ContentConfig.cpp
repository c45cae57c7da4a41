/*
 * Loads a content folder's settings and serves them in two shapes: whole JSON sections by name, or
 * one flat map of dotted names to text. Reading gives back a config in every case, and a missing
 * file is not an error, so a caller has to look at the error text as well.
 */
#include "engine/core/ContentConfig.h"

#include "engine/scenefile/ParsedFile.h"

namespace wh {

namespace {

// Objects recurse and leave no entry of their own: {"a":{"b":1.5}} gives "a.b" the text 1.5.
// Arrays stay whole as JSON text, and strings lose their quotes.
void flatten(const nlohmann::json& j, const std::string& prefix, std::map<std::string, std::string, std::less<>>& out) {
    for (const auto& [key, value] : j.items()) {
        const std::string name = prefix.empty() ? key : prefix + "." + key;
        if (value.is_object())
            flatten(value, name, out);
        else if (value.is_string())
            out[name] = value.get<std::string>();
        else
            out[name] = value.dump();
    }
}

}  // namespace

ContentConfig ContentConfig::read(const std::filesystem::path& contentDir, std::string& error) {
    ContentConfig config;
    const auto path = contentDir / "config.json";
    if (!std::filesystem::exists(path)) return config;
    auto file = ParsedFile::read(path, "content/config.json", error);
    if (!file) return config;
    if (!file->json().is_object()) {
        error = "content/config.json: expected an object of settings";
        return config;
    }
    config.root_ = file->json();
    return config;
}

// The pointer leads into root_, so it must not outlive this config.
const nlohmann::json* ContentConfig::section(std::string_view name) const {
    const auto it = root_.find(name);
    return it != root_.end() ? &*it : nullptr;
}

std::map<std::string, std::string, std::less<>> ContentConfig::flattened() const {
    std::map<std::string, std::string, std::less<>> out;
    flatten(root_, "", out);
    return out;
}

}  // namespace wh
