/*
 * Fills a bar while a "Water" body stays in the zone, then switches the car's objects on and the
 * first-person ones off, and reports the mission accomplished.
 */
#include "game/mission/zones/Enable.h"

#include "game/mission/Qor_GameHandler.h"
#include "game/mission/zones/FillZone.h"
#include "platform/physics.h"
#include "platform/runtime.h"

namespace wh {

void Enable::activated() {
    if (Image* bar = refs_.need(*this, Health, "Health")) bar->setFillAmount(0.0F);
}

void Enable::triggerStay(Collider& other) {
    if (!other.object().hasTag("Water")) return;
    if (!FillZone::waterStep(*this, refs_, Health, Paritcal_Scale, kFillRate)) return;
    refs_.setActive(*this, Car_camera, "Car_camera", true);
    refs_.setActive(*this, Car, "Car", true);
    refs_.setActive(*this, Car_canvas, "Car_canvas", true);
    refs_.setActive(*this, First_person_Data, "First_person_Data", false);
    if (missionCompleted_) return;
    if (Qor_GameHandler* game = refs_.need(*this, Qor_GameHandler::instance, "Qor_GameHandler::instance")) {
        // Set before the call and only when a handler was found, so a missing one leaves the
        // report to be tried on a later step.
        missionCompleted_ = true;
        game->MissionAccomplishd();
    }
}

}  // namespace wh
