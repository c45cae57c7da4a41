/*
 * Feeds a recorded tape back into the engine frame by frame. beforeFrame plays what came ahead of
 * a frame and returns its time step, and inputStep, called by the engine, plays the inputs within
 * it. The first failure is kept in error_ and stops all further playing.
 */
#include "app/ReplayPlayer.h"

#include "app/InputActions.h"
#include "engine/runtime/Engine.h"
#include "engine/vehicle/VehicleControls.h"

namespace wh {

ReplayPlayer::ReplayPlayer(Engine& engine, const InputTape& tape, InputActions& actions)
    : engine_(engine), tape_(tape), actions_(actions) {
    // The hook holds this, so the destructor must clear it.
    engine_.setReplayInput([this] { inputStep(); });
}

ReplayPlayer::~ReplayPlayer() { engine_.setReplayInput({}); }

// The tape's frame that the engine's frame count names: frame 1 is the first.
std::optional<float> ReplayPlayer::beforeFrame() {
    // Before the first frame the count is 0, the tape's index 0; inputStep sees the count already
    // at 1 and subtracts one to reach the same entry.
    const auto next = static_cast<std::size_t>(engine_.time().frameCount());
    if (!error_.empty() || next > tape_.frames.size() || lastPlayed_) return std::nullopt;
    // Past the last frame, the closing inputs play once and no time step is returned.
    if (next == tape_.frames.size()) {
        play(tape_.last, next);
        lastPlayed_ = true;
        return std::nullopt;
    }
    // A frame in the background does not count: its inputs would play twice.
    if (beforePlayed_ == next) {
        error_ = "frame " + std::to_string(next) + " does not run: the replay left the game in the background";
        return std::nullopt;
    }
    beforePlayed_ = next;
    if (const TapeInputs* inputs = tape_.frames.inputsOf(next)) play(inputs->before, next);
    if (!error_.empty()) return std::nullopt;
    return tape_.frames.dt(next);
}

bool ReplayPlayer::finished() const { return error_.empty() && lastPlayed_; }

void ReplayPlayer::inputStep() {
    const long count = engine_.time().frameCount();
    if (count < 1 || static_cast<std::size_t>(count) > tape_.frames.size()) return;
    const auto frame = static_cast<std::size_t>(count - 1);
    if (const TapeInputs* inputs = tape_.frames.inputsOf(frame)) play(inputs->input, frame);
    // The window shows keys and pads on the on-screen buttons every frame.
    if (tape_.window) engine_.controls().input().mirrorToButtons(engine_.scenes());
}

void ReplayPlayer::play(const std::vector<InputWords>& inputs, std::size_t frame) {
    for (const InputWords& words : inputs) {
        // Tested for each input, so nothing after a failed one is applied.
        if (!error_.empty()) return;
        std::string why;
        if (!actions_.apply(words, why)) {
            std::string text;
            for (const auto& w : words) text += (text.empty() ? "" : " ") + w;
            error_ = "frame " + std::to_string(frame) + ": \"" + text + "\" could not be played: " + why;
        }
    }
}

}  // namespace wh
