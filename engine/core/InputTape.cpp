/*
 * Turns a recorded run into a checksummed JSON text and back, and holds its frames in compact
 * form. While recording, TapeFrames merges equal frame times into runs and keeps input entries
 * only for frames that had some; reading rebuilds the same two lists through addRun and addInputs,
 * which check them. Lookups by frame are binary searches, so both lists must stay in ascending
 * order. Parsing checks the checksum, nesting, kind and format before it reads a single field, and
 * gives either a whole tape or none.
 */
#include "engine/core/InputTape.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/Fingerprint.h"
#include "engine/core/OutsideFile.h"

namespace wh {

using nlohmann::json;

namespace {

// The leading newline keeps this mark out of the body: the JSON is dumped on one line, and a
// newline inside a string is escaped.
constexpr std::string_view kChecksum = "\nchecksum ";
constexpr const char* kKind = "wheelhouse replay";
// About 14 hours of play in the window, where every frame's time differs.
constexpr std::size_t kMostReplayBytes = 64'000'000;

json wordsJson(const std::vector<InputWords>& list) {
    json out = json::array();
    for (const auto& words : list) out.push_back(words);
    return out;
}

// Fails on an empty word list as well as on wrong types. Lists read before the failure stay in
// out, so a caller must drop it on false.
bool readWords(const json& j, std::vector<InputWords>& out) {
    if (!j.is_array()) return false;
    for (const auto& words : j) {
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
    j["machine"] = t.machine;
    j["physics"] = t.physics;
    j["seed"] = t.seed;
    j["ads"] = t.ads;
    j["scene"] = t.scene;
    j["window"] = t.window;
    j["consent"] = t.consent;
    // Made an array explicitly, because a default JSON value is null and an empty save would then
    // be refused on reading.
    json save = json::array();
    for (const auto& [key, value] : t.save) {
        if (const int* n = std::get_if<int>(&value))
            save.push_back({key, *n});
        else
            save.push_back({key, std::get<std::string>(value)});
    }
    j["save"] = std::move(save);
    // Frame times in runs of equal ones: a headless run is one run.
    json times = json::array();
    // Runs in memory hold the frame where they end, while the file holds lengths: ends 3 and 5 are
    // written as counts 3 and 2.
    std::size_t start = 0;
    for (const TapeFrames::TimeRun& run : t.frames.times()) {
        times.push_back({run.end - start, floatWord(run.dt)});
        start = run.end;
    }
    json inputs = json::array();
    for (const TapeInputs& in : t.frames.inputs()) {
        inputs.push_back({{"frame", in.frame}, {"before", wordsJson(in.before)}, {"input", wordsJson(in.input)}});
    }
    j["frameTimes"] = std::move(times);
    j["inputs"] = std::move(inputs);
    j["last"] = wordsJson(t.last);
    j["endState"] = t.endState;
    return j;
}

// The frame times and inputs in j, kept encoded as they are in the file.
bool readFrames(const json& j, TapeFrames& frames) {
    // Times come before inputs because addInputs checks each frame number against the frames
    // already added.
    if (!j.contains("frameTimes") || !j["frameTimes"].is_array()) return false;
    for (const auto& run : j["frameTimes"]) {
        float dt = 0.0F;
        // The test is written as not (dt >= 0) so that NaN fails along with negative times.
        if (!run.is_array() || run.size() != 2 || !run[0].is_number_unsigned() || !run[1].is_string() ||
            !parseFloatWord(run[1].get<std::string>(), dt) || !(dt >= 0.0F) ||
            !frames.addRun(run[0].get<std::size_t>(), dt)) {
            return false;
        }
    }
    if (!j.contains("inputs") || !j["inputs"].is_array()) return false;
    for (const auto& in : j["inputs"]) {
        if (!in.is_object() || !in.contains("frame") || !in["frame"].is_number_unsigned()) return false;
        TapeInputs read;
        read.frame = in["frame"].get<std::size_t>();
        if (!in.contains("before") || !in.contains("input") || !readWords(in["before"], read.before) ||
            !readWords(in["input"], read.input) || !frames.addInputs(std::move(read))) {
            return false;
        }
    }
    return true;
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
    // The machine and physics fields are optional: without them the tape keeps kOlderMachine and
    // the default physics. If present, they must still be text.
    t.machine = InputTape::kOlderMachine;
    if ((j.contains("machine") && !text("machine", t.machine)) ||
        (j.contains("physics") && !text("physics", t.physics)))
        return false;
    // The parser marks only whole numbers without a minus sign as unsigned, so a seed of -1 or 1.5
    // is refused.
    if (!j.contains("seed") || !j["seed"].is_number_unsigned() || !j.contains("window") || !j["window"].is_boolean())
        return false;
    t.seed = j["seed"].get<unsigned>();
    t.window = j["window"].get<bool>();
    if (!j.contains("save") || !j["save"].is_array()) return false;
    // Each entry is a pair of key and value, and the JSON type of the value decides whether an int
    // or a string is restored.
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
    return readFrames(j, t.frames) && j.contains("last") && readWords(j["last"], t.last);
}

// Compares bits, not values, so that a run stands for exactly one time: 0.0 and -0.0 stay apart,
// and a NaN equals itself.
bool sameTime(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

}  // namespace

// A run's end is one past its last frame. Times 0.02, 0.02, 0.1 give the runs {2, 0.02} and {3,
// 0.1}; the third push sees frame 2 and so starts a run that ends at 3.
void TapeFrames::push(float dt, std::vector<InputWords> before) {
    const std::size_t frame = size();
    if (!times_.empty() && sameTime(times_.back().dt, dt))
        ++times_.back().end;
    else
        times_.push_back({frame + 1, dt});
    if (!before.empty()) inputs_.push_back({frame, std::move(before), {}});
}

// Adds to the latest frame. Its entry may already exist, made by push for the words noted before
// the frame or by an earlier call here.
void TapeFrames::noteInput(InputWords words) {
    if (size() == 0) return;
    const std::size_t frame = size() - 1;
    if (inputs_.empty() || inputs_.back().frame != frame) inputs_.push_back({frame, {}, {}});
    inputs_.back().input.push_back(std::move(words));
}

// Finds the first run whose end lies beyond the frame. With ends 2 and 3, frame 1 falls in the
// first run and frame 2 in the second; frame 3 is past the tape and gives 0.
float TapeFrames::dt(std::size_t frame) const {
    const auto run = std::upper_bound(times_.begin(), times_.end(), frame,
                                      [](std::size_t f, const TimeRun& r) { return f < r.end; });
    return run == times_.end() ? 0.0F : run->dt;
}

// Null means that the frame had no inputs, which is normal, or that it lies past the end.
const TapeInputs* TapeFrames::inputsOf(std::size_t frame) const {
    const auto it = std::lower_bound(inputs_.begin(), inputs_.end(), frame,
                                     [](const TapeInputs& in, std::size_t f) { return in.frame < f; });
    return it != inputs_.end() && it->frame == frame ? &*it : nullptr;
}

bool TapeFrames::addRun(std::size_t count, float dt) {
    if (count == 0) return true;
    // Subtracting from the limit, rather than adding count to size(), keeps a huge count from
    // wrapping round and passing the test.
    if (count > kMostFrames - size()) return false;
    times_.push_back({size() + count, dt});
    return true;
}

bool TapeFrames::addInputs(TapeInputs inputs) {
    // Frame numbers must rise strictly, so a duplicate or out-of-order entry fails; inputsOf
    // relies on this order.
    if (inputs.frame >= size() || (!inputs_.empty() && inputs.frame <= inputs_.back().frame)) return false;
    inputs_.push_back(std::move(inputs));
    return true;
}

// Gives the shortest text that reads back as the same float, such as "0.02". A JSON number would
// be widened to double and written with many more digits.
std::string floatWord(float value) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : "0";
}

// The whole word must be used up, so an empty word or "0.02x" fails.
bool parseFloatWord(const std::string& word, float& out) {
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// The checksum covers the body alone and follows it on a line of its own, which is where parse
// looks for it.
bool InputTape::write(const std::filesystem::path& file, std::string& error) const {
    const std::string body = toJson(*this).dump();
    std::string why;
    if (!writeOwnerOnlyFile(file, body + std::string(kChecksum) + Fingerprint::of(body) + "\n", why)) {
        error = "cannot write the replay " + file.string() + ": " + why;
        return false;
    }
    return true;
}

std::optional<InputTape> InputTape::read(const std::filesystem::path& file, std::string& error) {
    std::string all;
    std::string why;
    if (!readOutsideFile(file, kMostReplayBytes, all, why)) {
        error = "cannot read the replay: " + why;
        return std::nullopt;
    }
    return parse(all, file.string(), error);
}

// On failure error holds one full sentence with the name and the reason, and no tape is returned.
std::optional<InputTape> InputTape::parse(const std::string& all, const std::string& name, std::string& error) {
    const auto damaged = [&](const std::string& why) {
        error = name + " is not a replay this game can play (" + why + "); nothing was played";
        return std::nullopt;
    };
    const auto mark = all.rfind(kChecksum);
    if (mark == std::string::npos) return damaged("it has no checksum line");
    const std::string body = all.substr(0, mark);
    std::string sum = all.substr(mark + kChecksum.size());
    // The newline that write puts at the end is optional here.
    if (!sum.empty() && sum.back() == '\n') sum.pop_back();
    if (sum != Fingerprint::of(body)) return damaged("its checksum does not match: the file was damaged or changed");
    // Measured on the text, before the parser builds a tree from it.
    if (!jsonNestingWithin(body, kMostJsonNesting)) return damaged("it nests deeper than any replay does");
    // Exceptions are turned off: a body that isn't valid JSON gives a discarded value, which is no
    // object and so fails the next test.
    const json j = json::parse(body, nullptr, false);
    if (!j.is_object() || !j.contains("kind") || j["kind"] != kKind)
        return damaged("it is not a recording of this game");
    // Only the exact format is accepted, with no conversion from others. The message shows the
    // file's format if it is a whole number, otherwise "?".
    if (!j.contains("format") || j["format"] != kFormat) {
        const bool number = j.contains("format") && j["format"].is_number_integer();
        return damaged("it is of format " + (number ? j["format"].dump() : std::string("?")) +
                       ", this game plays format " + std::to_string(kFormat));
    }
    InputTape tape;
    if (!fromJson(j, tape)) return damaged("a field is missing or of the wrong kind");
    return tape;
}

}  // namespace wh
