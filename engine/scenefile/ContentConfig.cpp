/*
 * Reads config.json into a JSON tree that can be asked for a whole section or flattened into
 * dotted names with text values. The file is parsed by simdjson and copied into nlohmann values,
 * so the settings do not depend on the parsed file once read() returns.
 */
#include "engine/scenefile/ContentConfig.h"

#include "engine/scenefile/ParsedFile.h"

namespace wh {

namespace {

// The settings stay as nlohmann's values: the sections are handed on whole.
nlohmann::json toJson(simdjson::dom::element e) {
    using simdjson::dom::element_type;
    // The unchecked value reads below rely on this switch having settled the type. Signed,
    // unsigned and floating numbers keep their own kinds, and a JSON null leaves the switch and
    // returns null.
    switch (e.type()) {
        case element_type::OBJECT: {
            nlohmann::json out = nlohmann::json::object();
            for (const auto [key, value] : objectOf(e)) out[std::string(key)] = toJson(value);
            return out;
        }
        case element_type::ARRAY: {
            nlohmann::json out = nlohmann::json::array();
            for (const simdjson::dom::element value : arrayOf(e)) out.push_back(toJson(value));
            return out;
        }
        case element_type::INT64:
            return e.get_int64().value_unsafe();
        case element_type::UINT64:
            return e.get_uint64().value_unsafe();
        case element_type::DOUBLE:
            return e.get_double().value_unsafe();
        case element_type::STRING:
            return std::string(textOf(e));
        case element_type::BOOL:
            return e.get_bool().value_unsafe();
        case element_type::NULL_VALUE:
            break;
    }
    return nullptr;
}

// Joins nested keys with dots: {"a": {"b": 3, "c": "x"}} gives a.b = 3 and a.c = x. Strings go in
// without quotes, other values as their JSON text, so an array stays one entry, and an empty
// object adds nothing.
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
    // A missing file is allowed: the default config comes back and error is left untouched.
    if (!std::filesystem::exists(path)) return config;
    auto file = ParsedFile::read(path, "content/config.json", error);
    if (!file) return config;
    if (!file->root().is_object()) {
        error = "content/config.json: expected an object of settings";
        return config;
    }
    config.root_ = toJson(file->root());
    return config;
}

const nlohmann::json* ContentConfig::section(std::string_view name) const {
    const auto it = root_.find(name);
    // The pointer leads into root_, so it is good only while this config lives unchanged; null
    // means there is no such section.
    return it != root_.end() ? &*it : nullptr;
}

std::map<std::string, std::string, std::less<>> ContentConfig::flattened() const {
    std::map<std::string, std::string, std::less<>> out;
    flatten(root_, "", out);
    return out;
}

}  // namespace wh
