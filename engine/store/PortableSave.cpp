/*
 * Turns a set of stored values into one text and back, without touching a file or a store. Writing
 * dumps the entries as JSON, cuts off the closing brace and appends a checksum line that closes
 * the object again. Reading finds that line, checks the checksum before it parses anything, then
 * rebuilds the JSON and its values. The first thing it refuses ends the reading with a reason in
 * error and no values, so a caller never gets part of a save.
 */
#include "engine/store/PortableSave.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Fingerprint.h"
#include "engine/core/OutsideFile.h"

namespace wh {

using nlohmann::json;

namespace {

// Reading compares both of these for equality, so changing either one makes files exported before
// refused.
constexpr const char* kKind = "wheelhouse save";
constexpr int kFormat = 1;
// The checksum closes the file; it covers every byte before this line.
constexpr std::string_view kChecksum = ",\n  \"checksum\": \"";
constexpr std::string_view kEnd = "\"\n}\n";

// The JSON without its closing brace, which the checksum line closes.
std::string opening(const json& j) {
    std::string text = j.dump(2);
    text.resize(text.size() - 2);  // "\n}"
    return text;
}

}  // namespace

std::string portableSaveText(const Store::Values& values) {
    json entries = json::array();
    for (const auto& [key, value] : values) {
        if (const int* n = std::get_if<int>(&value))
            entries.push_back({{"key", key}, {"int", *n}});
        else
            entries.push_back({{"key", key}, {"string", std::get<std::string>(value)}});
    }
    const json j = {{"kind", kKind}, {"format", kFormat}, {"entries", std::move(entries)}};
    const std::string body = opening(j);
    return body + std::string(kChecksum) + Fingerprint::of(body) + std::string(kEnd);
}

std::optional<Store::Values> readPortableSave(const std::string& text, std::string& error) {
    const auto refuse = [&](const std::string& why) {
        error = why;
        return std::nullopt;
    };
    // JSON writes a newline inside a string as an escape, so the raw newline in the mark cannot
    // come from a stored key or value.
    const auto mark = text.rfind(kChecksum);
    if (mark == std::string::npos) return refuse("it has no checksum: it is not a save exported by this game");
    const std::string body = text.substr(0, mark);
    const std::string sum = Fingerprint::of(body);
    // Compares through to the end of the text, so even one extra newline after the last brace is
    // refused.
    if (text.compare(mark + kChecksum.size(), std::string::npos, sum + std::string(kEnd)) != 0) {
        return refuse("its checksum does not match: the file was damaged or changed after it was exported");
    }
    if (!jsonNestingWithin(body, kMostJsonNesting)) return refuse("it nests deeper than any save does");
    // Puts back the brace that opening() cut. With false the parser returns a discarded value
    // instead of throwing, and is_object() rejects that.
    const json j = json::parse(body + "\n}", nullptr, false);
    if (!j.is_object() || !j.contains("kind") || j["kind"] != kKind) return refuse("it is not a save of this game");
    if (!j.contains("format") || j["format"] != kFormat) {
        return refuse("it is of another format than this game's (" + std::to_string(kFormat) + ")");
    }
    if (!j.contains("entries") || !j["entries"].is_array()) return refuse("it has no list of entries");
    Store::Values values;
    for (const auto& e : j["entries"]) {
        if (!e.is_object() || !e.contains("key") || !e["key"].is_string() || e.size() != 2) {
            return refuse("an entry is not a key with one value");
        }
        const std::string key = e["key"].get<std::string>();
        bool fresh = false;
        if (e.contains("int") && e["int"].is_number_integer()) {
            // Read wide first, so that 2147483648 is refused below instead of wrapping to a
            // negative int.
            const auto n = e["int"].get<long long>();
            if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
                return refuse("the value of \"" + printableKey(key) + "\" is too large for the store");
            }
            fresh = values.emplace(key, static_cast<int>(n)).second;
        } else if (e.contains("string") && e["string"].is_string()) {
            fresh = values.emplace(key, e["string"].get<std::string>()).second;
        } else {
            return refuse("the entry \"" + printableKey(key) + "\" holds neither an int nor a string");
        }
        // emplace() keeps the first value and reports false for a repeated key.
        if (!fresh) return refuse("the key \"" + printableKey(key) + "\" is there twice");
    }
    return values;
}

}  // namespace wh
