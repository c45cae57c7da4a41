#include "game/mission/MissionPanels.h"

#include <optional>
#include <string>
#include <string_view>

#include "game/frontend/GraphicsSlider.h"
#include "game/frontend/Qor_SoundHandler.h"
#include "game/frontend/SoundSlider.h"
#include "game/mission/Qor_GameHandler.h"
#include "game/monetisation/admanager.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/log.h"
#include "platform/runtime.h"

namespace wh {

namespace {
SceneObject* childNamed(SceneObject* parent, std::string_view name) {
    for (std::size_t i = 0; parent != nullptr && i < parent->childCount(); ++i) {
        if (parent->child(i)->name() == name) return parent->child(i);
    }
    return nullptr;
}
}  // namespace

bool MissionPanels::startLeaving(const char* operation) {
    if (leaving_) {
        // One way out per scene: a second press would step the mission on twice.
        logInfo(std::string("Qor_GameHandler: ") + operation + " ignored; the scene is already being left");
        return false;
    }
    leaving_ = true;
    return true;
}

void MissionPanels::stepMission() {
    Qor_SecretData& data = Qor_SecretData::Instance();
    auto step = [&](int playable, int progress) {
        const int last = Qor_SecretData::Add(playable, -1);
        if (data.CurrentMission < last && progress < playable) {
            data.CurrentMission = Qor_SecretData::Add(data.CurrentMission, 1);
        } else {
            // Never the last mission of the mode; an empty range gives 0.
            data.CurrentMission = last > 0 ? handler_.runtime().random().range(0, last) : 0;
        }
    };
    const PlayMode mode = storedPlayMode(handler_.runtime().prefs());
    if (mode == PlayMode::Career) {
        step(handler_.MissionCanPlay, data.Mission());
    } else if (mode == PlayMode::Flying) {
        step(handler_.FlyingMissionPlay, data.MissionFlying());
    }
}

void MissionPanels::reloadLater() {
    refs_.setActive(handler_, handler_.Game_Elements.LoadingScreen, "Game_Elements.LoadingScreen", true);
    showComingMission();
    handler_.callAfter("LoadingScreenFalse", kReloadDelay);
}

// The loading screen's picture of the mission's start ("Pictures/Again", as
// the art script names each mission's): the same one again, or the next.
void MissionPanels::showComingMission() {
    SceneObject* again = childNamed(childNamed(handler_.Game_Elements.LoadingScreen.get(), "Pictures"), "Again");
    Image* image = again != nullptr ? again->find<Image>() : nullptr;
    if (image == nullptr) return;  // a loading screen without a picture of its own
    const int mission = Qor_SecretData::Instance().CurrentMission;
    switch (storedPlayMode(handler_.runtime().prefs())) {
        case PlayMode::Career:
            image->picture = "mission-career-" + std::to_string(mission);
            break;
        case PlayMode::Flying:
            image->picture = "mission-flying-" + std::to_string(mission);
            break;
        default:
            break;  // free roaming and the sandbox keep the town
    }
}

void MissionPanels::pause() {
    playClickSound();
    handler_.runtime().analytics().logEvent("Level pause");
    logError("analytics event \"Level pause\" logged");
    if (admanager* ads = admanager::instance.get()) ads->ShowGenericVideoAd();
    handler_.runtime().time().setTimeScale(0.0F);
    refs_.setActive(handler_, handler_.Game_Elements.PauseMenu, "Game_Elements.PauseMenu", true);
}

void MissionPanels::holdInBackground() {
    if (handler_.outcome() != Qor_GameHandler::Outcome::Playing || leaving_) return;
    handler_.runtime().time().setTimeScale(0.0F);
    refs_.setActive(handler_, handler_.Game_Elements.PauseMenu, "Game_Elements.PauseMenu", true);
}

void MissionPanels::resume() {
    playClickSound();
    handler_.runtime().time().setTimeScale(1.0F);
    refs_.setActive(handler_, handler_.Game_Elements.PauseMenu, "Game_Elements.PauseMenu", false);
}

void MissionPanels::applyGraphicsSlider() {
    if (const Slider* slider = refs_.need(handler_, handler_.Graphic, "Graphic")) {
        wh::applyGraphicsSlider(handler_.runtime(), slider->value());
    }
}

void MissionPanels::applySoundSliders() {
    // The first slider decides at its bottom and middle notches; at its top
    // notch, or between notches, the second one does.
    auto apply = [this](const Slider& slider) {
        const std::optional<float> volume = slider.value() == 2.0F ? std::nullopt : sliderVolume(slider.value());
        if (volume) handler_.runtime().audio().setListenerVolume(*volume);
        return volume.has_value();
    };
    if (const Slider* first = refs_.need(handler_, handler_.Button_Sound, "Button_Sound")) {
        if (apply(*first)) return;
    }
    if (const Slider* second = refs_.need(handler_, handler_.Gameplay_Sound, "Gameplay_Sound")) apply(*second);
}

}  // namespace wh
