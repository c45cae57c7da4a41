#include "engine/scenefile/ParsedFile.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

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
    // Ten times the largest scene; a folder or a device is no content file.
    constexpr std::uintmax_t kMostBytes = 64'000'000;
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (!ec && status.type() != std::filesystem::file_type::regular) {
        error = label + ": " +
                (status.type() == std::filesystem::file_type::directory ? "is a folder, not a file"
                                                                        : "is not a plain file");
        return nullptr;
    }
    if (const std::uintmax_t size = std::filesystem::file_size(path, ec); !ec && size > kMostBytes) {
        error = label + ": is larger than 64 MB, more than any content file can be";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const auto end = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (end < 0) {
        error = label + ": cannot be read (does the file exist?)";
        return nullptr;
    }
    const auto length = static_cast<std::size_t>(end);
    // The bytes are read over the buffer, so it is not cleared first; the
    // parser reads the padding behind them, which is.
    auto text = std::make_unique_for_overwrite<char[]>(length + simdjson::SIMDJSON_PADDING);
    std::memset(text.get() + length, 0, simdjson::SIMDJSON_PADDING);
    in.seekg(0);
    if (!in.read(text.get(), static_cast<std::streamsize>(length))) {
        error = label + ": cannot be read (does the file exist?)";
        return nullptr;
    }
    return parse(text.get(), length, std::move(label), error);
}

std::shared_ptr<ParsedFile> ParsedFile::fromText(const std::string& text, std::string label, std::string& error) {
    std::string padded = text;
    padded.resize(text.size() + simdjson::SIMDJSON_PADDING);
    return parse(padded.data(), text.size(), std::move(label), error);
}

std::shared_ptr<ParsedFile> ParsedFile::parse(const char* text, std::size_t length, std::string label,
                                              std::string& error) {
    auto file = std::make_shared<ParsedFile>();
    file->label_ = std::move(label);
    const auto result = parser().parse_into_document(file->document_, text, length, false);
    if (result.error() == simdjson::SUCCESS) {
        file->root_ = result.value_unsafe();
        return file;
    }
    // Only a failure pays for a second parse, which says where the fault is.
    try {
        const nlohmann::json again = nlohmann::json::parse(text, text + length);
        (void)again;  // GCC's warn_unused_result is not silenced by a cast to void alone
    } catch (const nlohmann::json::exception& e) {
        error = file->label_ + ": not valid JSON: " + e.what();
        return nullptr;
    }
    error = file->label_ + ": not valid JSON: " + simdjson::error_message(result.error());
    return nullptr;
}

}  // namespace wh
