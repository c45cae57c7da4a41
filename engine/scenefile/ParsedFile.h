#pragma once
// A content file read and parsed once (scene or template).

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace wh {

class ParsedFile {
public:
    // Reads and parses path; on failure returns nullptr and sets error to a
    // line naming the file and the problem. label is the name used in messages.
    static std::shared_ptr<ParsedFile> read(const std::filesystem::path& path, std::string label, std::string& error);
    static std::shared_ptr<ParsedFile> fromText(const std::string& text, std::string label, std::string& error);

    const nlohmann::json& json() const { return json_; }
    const std::string& label() const { return label_; }

private:
    nlohmann::json json_;
    std::string label_;
};

}  // namespace wh
