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

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace wh {

using InputWords = std::vector<std::string>;

// The inputs of one frame that had any.
struct TapeInputs {
    std::size_t frame = 0;
    std::vector<InputWords> before;  // between the last frame and this one
    std::vector<InputWords> input;   // in this frame's input step
};

// The frames of a run: their times in runs of equal ones (a headless run is
// one run, however long it is) and the inputs of the frames that had any, so
// that a tape's memory grows with its inputs, not with its length.
class TapeFrames {
public:
    struct TimeRun {
        std::size_t end = 0;  // one past the run's last frame
        float dt = 0.0F;
    };
    // More is a damaged count, not a run (some days of play).
    static constexpr std::size_t kMostFrames = 100'000'000;

    // A new frame, with the inputs that came before it.
    void push(float dt, std::vector<InputWords> before);
    // An input of the last frame's input step.
    void noteInput(InputWords words);

    std::size_t size() const { return times_.empty() ? 0 : times_.back().end; }
    float dt(std::size_t frame) const;
    // The inputs of frame, or null when it had none.
    const TapeInputs* inputsOf(std::size_t frame) const;
    const std::vector<TimeRun>& times() const { return times_; }
    const std::vector<TapeInputs>& inputs() const { return inputs_; }

    // For reading a tape: false when the count passes kMostFrames, or the
    // inputs are not of a frame after the last ones given.
    bool addRun(std::size_t count, float dt);
    bool addInputs(TapeInputs inputs);

private:
    std::vector<TimeRun> times_;
    std::vector<TapeInputs> inputs_;  // by frame
};

struct InputTape {
    static constexpr int kFormat = 1;

    std::string program;  // the version of the game that recorded it
    std::string content;  // contentVersion() of the content folder
    // Where the run is exact: machineKind() and the physics library's version.
    // A tape from before they were recorded reads as kOlderMachine with no
    // physics version (the game was built for nothing else then).
    std::string machine;
    std::string physics;
    static constexpr const char* kOlderMachine = "x86_64";
    unsigned seed = 1;
    std::string ads;      // the --ads settings over the content's own
    std::string scene;    // --scene, or empty
    bool window = false;  // recorded in the window (people's input)
    std::string consent;  // the stored consent answer: "", "accept" or "refuse"
    std::vector<std::pair<std::string, std::variant<int, std::string>>> save;  // the store it started from
    TapeFrames frames;
    std::vector<InputWords> last;  // after the last frame (a scenario's closing commands)
    std::string endState;          // fingerprint of the state dump at the end

    // False, with the reason in error, when the file cannot be written.
    bool write(const std::filesystem::path& file, std::string& error) const;
    // Nothing, with the reason in error, when the file cannot be read, was
    // damaged or is not a replay.
    static std::optional<InputTape> read(const std::filesystem::path& file, std::string& error);
    // The same for the text of a replay file; name is the file's, for the message.
    static std::optional<InputTape> parse(const std::string& all, const std::string& name, std::string& error);
};

// Words of a number that read back as exactly the same float.
std::string floatWord(float value);
bool parseFloatWord(const std::string& word, float& out);

}  // namespace wh
