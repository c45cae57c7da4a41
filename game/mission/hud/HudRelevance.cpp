#include "game/mission/hud/HudRelevance.h"

#include "game/mission/player/DrivenVehicle.h"
#include "game/mission/zones/Check_Condition.h"
#include "game/mission/zones/Enable.h"
#include "game/progress/PlayMode.h"
#include "platform/runtime.h"

namespace wh {

namespace {

bool carriesWater(const VehicleController& vehicle) {
    for (const Component* c : vehicle.object().findAllBelow<Component>(false)) {
        if (c->type().name == HudRelevance::kWaterSourceType) return true;
    }
    return false;
}

}  // namespace

void HudRelevance::afterUpdate() {
    // The guides follow the stored mode, which a scene never changes. Only ever
    // hidden: a guided mission switches them off itself (completion hides the
    // hint), and that must hold.
    const PlayMode mode = storedPlayMode(runtime().prefs());
    if (mode == PlayMode::FreeRoaming || mode == PlayMode::Sandbox) {
        for (const Handle<SceneObject>& guide : MissionGuides) {
            if (SceneObject* o = guide.get(); o != nullptr && o->ownActive()) o->setActive(false);
        }
    }
    // Only while the button could be seen, so driving costs no search for fires.
    if (SceneObject* water = WaterButton.get();
        water != nullptr && water->parent() != nullptr && water->parent()->live()) {
        showWaterButton(*water);
    }
    if (SceneObject* hose = HoseButton.get(); hose != nullptr && hose->parent() != nullptr && hose->parent()->live()) {
        showHoseButton(*hose);
    }
}

void HudRelevance::showWaterButton(SceneObject& button) {
    VehicleController* vehicle = driven_.get();
    if (vehicle == nullptr || !isDriven(*vehicle)) {
        vehicle = drivenVehicle(runtime().scenes());
        driven_ = vehicle != nullptr ? vehicle->handle<VehicleController>() : Handle<VehicleController>();
        drivenCarriesWater_ = vehicle != nullptr && carriesWater(*vehicle);
    }
    if (button.ownActive() != drivenCarriesWater_) button.setActive(drivenCarriesWater_);
}

void HudRelevance::showHoseButton(SceneObject& button) {
    SceneService& scenes = runtime().scenes();
    const bool fire = !scenes.liveOfType<Check_Condition>().empty() || !scenes.liveOfType<Enable>().empty();
    if (button.ownActive() != fire) button.setActive(fire);
}

}  // namespace wh
