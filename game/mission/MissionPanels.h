#pragma once
// The result and pause panels of the mission controller: the next mission,
// restart and menu ways out (one per scene), pause and resume, and the
// panel's graphics and sound sliders.

#include "game/common/RefCheck.h"

namespace wh {

class Qor_GameHandler;

class MissionPanels {
public:
    // Game-time delay before next mission and restart reload the scene.
    static constexpr float kReloadDelay = 7.0F;

    MissionPanels(Qor_GameHandler& handler, RefCheck& refs) : handler_(handler), refs_(refs) {}

    bool leaving() const { return leaving_; }
    // Starts leaving the scene; false when a leave is already under way.
    bool startLeaving(const char* operation);
    // The next mission's choice of NextBtn.
    void stepMission();
    // Shows the loading overlay, with the start of the mission it leads to, and
    // reloads the scene after kReloadDelay.
    void reloadLater();

    // The player's pause: click, event, interstitial, then time stands still.
    void pause();
    // The mission waits on its pause panel without the button's click, event or interstitial.
    void holdInBackground();
    void resume();

    void applyGraphicsSlider();
    void applySoundSliders();

private:
    void showComingMission();

    Qor_GameHandler& handler_;
    RefCheck& refs_;
    bool leaving_ = false;
};

}  // namespace wh
