#include "engine/scenefile/ParsedFile.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace wh {

namespace {
// The parser's scratch space is sized by the largest file yet; one per
// thread keeps it across loads.
simdjson::dom::parser& parser() {
    thread_local simdjson::dom::parser p;
    return p;
}
}  // namespace

std::shared_ptr<ParsedFile> ParsedFile::read(const std::filesystem::path& path, std::string label, std::string& error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = label + ": cannot be read (does the file exist?)";
        return nullptr;
    }
    const auto end = in.tellg();
    std::string text;
    if (end > 0) {
        const auto length = static_cast<std::size_t>(end);
        text.resize(length + simdjson::SIMDJSON_PADDING);
        in.seekg(0);
        in.read(text.data(), static_cast<std::streamsize>(length));
        if (!in) {
            error = label + ": cannot be read (does the file exist?)";
            return nullptr;
        }
        return parse(text, length, std::move(label), error);
    }
    text.resize(simdjson::SIMDJSON_PADDING);
    return parse(text, 0, std::move(label), error);
}

std::shared_ptr<ParsedFile> ParsedFile::fromText(const std::string& text, std::string label, std::string& error) {
    std::string padded = text;
    padded.resize(text.size() + simdjson::SIMDJSON_PADDING);
    return parse(padded, text.size(), std::move(label), error);
}

std::shared_ptr<ParsedFile> ParsedFile::parse(std::string& text, std::size_t length, std::string label,
                                              std::string& error) {
    auto file = std::make_shared<ParsedFile>();
    file->label_ = std::move(label);
    const auto result = parser().parse_into_document(file->document_, text.data(), length, false);
    if (result.error() == simdjson::SUCCESS) {
        file->root_ = result.value_unsafe();
        return file;
    }
    // Only a failure pays for a second parse, which says where the fault is.
    try {
        const nlohmann::json again = nlohmann::json::parse(text.begin(), text.begin() + static_cast<long>(length));
        (void)again;  // GCC's warn_unused_result is not silenced by a cast to void alone
    } catch (const nlohmann::json::exception& e) {
        error = file->label_ + ": not valid JSON: " + e.what();
        return nullptr;
    }
    error = file->label_ + ": not valid JSON: " + simdjson::error_message(result.error());
    return nullptr;
}

}  // namespace wh
