#pragma once
// The seam between the frame loop and what a person sees and touches.
// Headless runs have none.

namespace wh {

class Engine;

class Presenter {
public:
    virtual ~Presenter() = default;
    // Start of the frame: events, pointer and keys into the engine's state.
    virtual void input(Engine& engine) = 0;
    // After the frame's logic: draws the active scene and plays sound.
    virtual void draw(Engine& engine) = 0;
    // Sleeps until an event arrives or seconds pass (the app in the background).
    virtual void waitForEvents(double seconds) = 0;
    // The player closed the window.
    virtual bool closeRequested() const = 0;
};

}  // namespace wh
