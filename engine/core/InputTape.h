#pragma once
// The inputs of one run as they reached the engine, frame by frame, with
// what the run started from: the content version, the seed, the settings and
// the save. Playing the same inputs into the same start gives the same run,
// so a tape is a replay.
//
// An input is a few words ("click /Canvas/Play", "key gas 1"). Those that
// came between frames (a scenario's commands) play before their frame starts;
// those that came with the frame's input (the window's keys and pointer) play
// in the frame's input step, after the clock moved on.
//
// The file is JSON followed by a line "checksum <fingerprint of the JSON>": a
// file that was cut short or changed is refused before anything plays.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace wh {

using InputWords = std::vector<std::string>;

struct TapeFrame {
    float dt = 0.0F;
    std::vector<InputWords> before;  // between the last frame and this one
    std::vector<InputWords> input;   // in this frame's input step
};

struct InputTape {
    static constexpr int kFormat = 1;

    std::string program;  // the version of the game that recorded it
    std::string content;  // contentVersion() of the content folder
    unsigned seed = 1;
    std::string ads;      // the --ads settings over the content's own
    std::string scene;    // --scene, or empty
    bool window = false;  // recorded in the window (people's input)
    std::string consent;  // the stored consent answer: "", "accept" or "refuse"
    std::vector<std::pair<std::string, std::variant<int, std::string>>> save;  // the store it started from
    std::vector<TapeFrame> frames;
    std::vector<InputWords> last;  // after the last frame (a scenario's closing commands)
    std::string endState;          // fingerprint of the state dump at the end

    // False, with the reason in error, when the file cannot be written.
    bool write(const std::filesystem::path& file, std::string& error) const;
    // Nothing, with the reason in error, when the file cannot be read, was
    // damaged or is not a replay.
    static std::optional<InputTape> read(const std::filesystem::path& file, std::string& error);
};

// Words of a number that read back as exactly the same float.
std::string floatWord(float value);
bool parseFloatWord(const std::string& word, float& out);

}  // namespace wh
