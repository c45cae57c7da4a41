#pragma once
// A content file read and parsed once (scene, template, materials, config).
// The parsed document is read-only and lives as long as the file; elements
// and the string views they give point into it.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <simdjson.h>

namespace wh {

using JsonElement = simdjson::dom::element;

// The object, array or text that j must be; by value, as the results that
// the element hands out die at the end of the full expression.
inline simdjson::dom::object objectOf(JsonElement j) { return j.get_object().value_unsafe(); }
inline simdjson::dom::array arrayOf(JsonElement j) { return j.get_array().value_unsafe(); }
inline std::string_view textOf(JsonElement j) { return j.get_string().value_unsafe(); }

class ParsedFile {
public:
    // Reads and parses path; on failure returns nullptr and sets error to a
    // line naming the file and the problem. label is the name used in messages.
    static std::shared_ptr<ParsedFile> read(const std::filesystem::path& path, std::string label, std::string& error);
    static std::shared_ptr<ParsedFile> fromText(const std::string& text, std::string label, std::string& error);

    JsonElement root() const { return root_; }
    const std::string& label() const { return label_; }

private:
    // text holds the file's bytes followed by the parser's padding.
    static std::shared_ptr<ParsedFile> parse(std::string& text, std::size_t length, std::string label,
                                             std::string& error);

    simdjson::dom::document document_;
    JsonElement root_;
    std::string label_;
};

}  // namespace wh
