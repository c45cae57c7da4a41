#pragma once
// Plays a replay's inputs back into the engine, frame by frame, through the
// same actions that made them (InputActions). The run it drives must start as
// the recorded one did: the same content, seed, settings and save.

#include <cstddef>
#include <optional>
#include <string>

#include "engine/core/InputTape.h"

namespace wh {

class Engine;
class InputActions;

class ReplayPlayer {
public:
    // Feeds the engine's input step from now on, until the player goes.
    ReplayPlayer(Engine& engine, const InputTape& tape, InputActions& actions);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // Plays the inputs that came before the next frame and gives its frame
    // time; nothing once the tape is over (its closing inputs played) or an
    // input could not be played.
    std::optional<float> beforeFrame();

    bool finished() const;
    // Why an input could not be played (the run went another way), or empty.
    const std::string& error() const { return error_; }

private:
    void inputStep();
    void play(const std::vector<InputWords>& inputs, std::size_t frame);

    Engine& engine_;
    const InputTape& tape_;
    InputActions& actions_;
    std::string error_;
    bool lastPlayed_ = false;                                  // the inputs after the last frame, too
    std::size_t beforePlayed_ = static_cast<std::size_t>(-1);  // the frame whose before-inputs played last
};

}  // namespace wh
