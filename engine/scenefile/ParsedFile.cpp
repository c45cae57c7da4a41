#include "engine/scenefile/ParsedFile.h"

#include <fstream>
#include <sstream>

namespace wh {

std::shared_ptr<ParsedFile> ParsedFile::read(const std::filesystem::path& path, std::string label, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = label + ": cannot be read (does the file exist?)";
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    return fromText(text.str(), std::move(label), error);
}

std::shared_ptr<ParsedFile> ParsedFile::fromText(const std::string& text, std::string label, std::string& error) {
    auto file = std::make_shared<ParsedFile>();
    file->label_ = std::move(label);
    file->json_ = nlohmann::json::parse(text, nullptr, false);
    if (file->json_.is_discarded()) {
        // Parse again with exceptions on only to get the position of the fault.
        try {
            // GCC's warn_unused_result is not silenced by a cast to void.
            const nlohmann::json again = nlohmann::json::parse(text);
            (void)again;
        } catch (const nlohmann::json::exception& e) {  // parse errors and number overflows
            error = file->label_ + ": not valid JSON: " + e.what();
            return nullptr;
        }
        error = file->label_ + ": not valid JSON";
        return nullptr;
    }
    return file;
}

}  // namespace wh
