#pragma once
// Keeps the inputs of a run while it plays, for a replay (see InputTape).
// Each source of input notes what it gave the engine, where it gives it: the
// scenario runner its commands, the window its keys, pads and what the
// pointer did on screen. The engine marks the frames.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/InputTape.h"

namespace wh {

class SceneObject;
class SceneService;

class InputRecorder {
public:
    void note(InputWords words);

    // The engine's frame: it starts (the clock moved on), then its input step ends.
    void frameBegins(float dt);
    void inputEnds() { inInput_ = false; }

    const TapeFrames& frames() const { return frames_; }
    // Noted after the last frame began (and its input step ended).
    const std::vector<InputWords>& last() const { return pending_; }

private:
    TapeFrames frames_;
    std::vector<InputWords> pending_;  // noted between frames, for the next one
    bool inInput_ = false;
};

// An object by its place in the tree ("@2.0.5": root 2, its child 0, that
// one's child 5), which names it exactly where names repeat.
std::string objectAddress(const SceneObject& object);
SceneObject* findAddressed(SceneService& scenes, std::string_view address);

}  // namespace wh
