/*
 * Turns a tape into JSON text with a checksum line, and back. Writing builds the whole text first
 * and fingerprints exactly those bytes; reading checks the fingerprint, then the kind and format,
 * and decodes the fields last. Frame times are stored as runs and inputs by frame index, so
 * fromJson has to rebuild the frames from the times before it can place the inputs. Floats travel
 * as text through floatWord and parseFloatWord.
 */
#include "engine/core/InputTape.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/Fingerprint.h"

namespace wh {

using nlohmann::json;

namespace {

// The compact dump escapes newlines inside strings, so a marker that begins with a raw newline
// cannot occur within the JSON itself.
constexpr std::string_view kChecksum = "\nchecksum ";
constexpr const char* kKind = "wheelhouse replay";

json wordsJson(const std::vector<InputWords>& list) {
    json out = json::array();
    for (const auto& words : list) out.push_back(words);
    return out;
}

bool readWords(const json& j, std::vector<InputWords>& out) {
    if (!j.is_array()) return false;
    for (const auto& words : j) {
        // An input has at least one word, so an empty list is refused. On false, out may already
        // hold the entries read before the bad one.
        if (!words.is_array() || words.empty()) return false;
        InputWords w;
        for (const auto& word : words) {
            if (!word.is_string()) return false;
            w.push_back(word.get<std::string>());
        }
        out.push_back(std::move(w));
    }
    return true;
}

json toJson(const InputTape& t) {
    json j;
    j["kind"] = kKind;
    j["format"] = InputTape::kFormat;
    j["program"] = t.program;
    j["content"] = t.content;
    j["seed"] = t.seed;
    j["ads"] = t.ads;
    j["scene"] = t.scene;
    j["window"] = t.window;
    j["consent"] = t.consent;
    json save = json::array();
    for (const auto& [key, value] : t.save) {
        // The JSON type carries the variant's type: the int 5 is stored as 5 and the string as
        // "5", and fromJson tells them apart that way.
        if (const int* n = std::get_if<int>(&value))
            save.push_back({key, *n});
        else
            save.push_back({key, std::get<std::string>(value)});
    }
    j["save"] = std::move(save);
    // Frame times in runs of equal ones: a headless run is one run.
    json times = json::array();
    json inputs = json::array();
    for (std::size_t i = 0; i < t.frames.size(); ++i) {
        const TapeFrame& f = t.frames[i];
        // Equal times extend the last run. Frames of 0.5, 0.5 and 0.25 become [2, "0.5"] and [1,
        // "0.25"].
        if (!times.empty() && times.back()[1].get<std::string>() == floatWord(f.dt)) {
            times.back()[0] = times.back()[0].get<std::size_t>() + 1;
        } else {
            times.push_back({1, floatWord(f.dt)});
        }
        // Frames without input are left out; the stored index i says where the others belong.
        if (!f.before.empty() || !f.input.empty()) {
            inputs.push_back({{"frame", i}, {"before", wordsJson(f.before)}, {"input", wordsJson(f.input)}});
        }
    }
    j["frameTimes"] = std::move(times);
    j["inputs"] = std::move(inputs);
    j["last"] = wordsJson(t.last);
    j["endState"] = t.endState;
    return j;
}

// The tape in j, or false when a field is missing or of the wrong kind.
bool fromJson(const json& j, InputTape& t) {
    auto text = [&](const char* name, std::string& out) {
        if (!j.contains(name) || !j[name].is_string()) return false;
        out = j[name].get<std::string>();
        return true;
    };
    if (!text("program", t.program) || !text("content", t.content) || !text("ads", t.ads) || !text("scene", t.scene) ||
        !text("consent", t.consent) || !text("endState", t.endState)) {
        return false;
    }
    // The parser marks non-negative integers as unsigned, so a negative or fractional seed is
    // refused here.
    if (!j.contains("seed") || !j["seed"].is_number_unsigned() || !j.contains("window") || !j["window"].is_boolean())
        return false;
    t.seed = j["seed"].get<unsigned>();
    t.window = j["window"].get<bool>();
    if (!j.contains("save") || !j["save"].is_array()) return false;
    for (const auto& entry : j["save"]) {
        if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string()) return false;
        if (entry[1].is_number_integer()) {
            t.save.emplace_back(entry[0].get<std::string>(), entry[1].get<int>());
        } else if (entry[1].is_string()) {
            t.save.emplace_back(entry[0].get<std::string>(), entry[1].get<std::string>());
        } else {
            return false;
        }
    }
    if (!j.contains("frameTimes") || !j["frameTimes"].is_array()) return false;
    constexpr std::size_t kMostFrames = 100'000'000;  // some days of play; more is a damaged count
    for (const auto& run : j["frameTimes"]) {
        float dt = 0.0F;
        // The time test is written as a negation so that NaN, which from_chars can read, fails
        // along with negative times.
        if (!run.is_array() || run.size() != 2 || !run[0].is_number_unsigned() || !run[1].is_string() ||
            !parseFloatWord(run[1].get<std::string>(), dt) || !(dt >= 0.0F)) {
            return false;
        }
        const auto count = run[0].get<std::size_t>();
        // Subtracting from the limit avoids a sum that a huge count could wrap round. With
        // 99,999,990 frames held, a run of 10 still fits and a run of 11 is refused.
        if (count > kMostFrames - t.frames.size()) return false;
        t.frames.resize(t.frames.size() + count, TapeFrame{dt, {}, {}});
    }
    if (!j.contains("inputs") || !j["inputs"].is_array()) return false;
    for (const auto& in : j["inputs"]) {
        if (!in.is_object() || !in.contains("frame") || !in["frame"].is_number_unsigned()) return false;
        const auto frame = in["frame"].get<std::size_t>();
        // The index must fall within the frames rebuilt above, since it is used to index the
        // vector directly.
        if (frame >= t.frames.size() || !in.contains("before") || !in.contains("input")) return false;
        if (!readWords(in["before"], t.frames[frame].before) || !readWords(in["input"], t.frames[frame].input))
            return false;
    }
    return j.contains("last") && readWords(j["last"], t.last);
}

}  // namespace

std::string floatWord(float value) {
    char text[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same float,
    // whatever the locale.
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : "0";
}

bool parseFloatWord(const std::string& word, float& out) {
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, out);
    // The whole word must be a number: "0.5x" is refused although out has by then been set to 0.5,
    // so callers must look at the result first.
    return ec == std::errc() && ptr == end;
}

bool InputTape::write(const std::filesystem::path& file, std::string& error) const {
    const std::string body = toJson(*this).dump();
    // Binary mode keeps the bytes on disk the same as those fingerprinted, with no newline
    // translation.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << body << kChecksum << Fingerprint::of(body) << "\n";
    // Closing flushes the buffer, so an error in the final write also shows in the test below.
    out.close();
    if (!out) {
        error = "cannot write the replay " + file.string();
        return false;
    }
    return true;
}

std::optional<InputTape> InputTape::read(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the replay " + file.string();
        return std::nullopt;
    }
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto damaged = [&](const std::string& why) {
        error = file.string() + " is not a replay this game can play (" + why + "); nothing was played";
        return std::nullopt;
    };
    const auto mark = all.rfind(kChecksum);
    if (mark == std::string::npos) return damaged("it has no checksum line");
    const std::string body = all.substr(0, mark);
    std::string sum = all.substr(mark + kChecksum.size());
    // write ends the line with one newline, which is not part of the fingerprint.
    if (!sum.empty() && sum.back() == '\n') sum.pop_back();
    if (sum != Fingerprint::of(body)) return damaged("its checksum does not match: the file was damaged or changed");
    // With exceptions turned off, a syntax error gives a discarded value, which the is_object test
    // below refuses.
    const json j = json::parse(body, nullptr, false);
    if (!j.is_object() || !j.contains("kind") || j["kind"] != kKind)
        return damaged("it is not a recording of this game");
    if (!j.contains("format") || j["format"] != kFormat) {
        return damaged("it is of format " + (j.contains("format") ? j["format"].dump() : std::string("?")) +
                       ", this game plays format " + std::to_string(kFormat));
    }
    InputTape tape;
    if (!fromJson(j, tape)) return damaged("a field is missing or of the wrong kind");
    return tape;
}

}  // namespace wh
