/*
 * Fills a bar while a body stays in the zone, then switches objects over and reports the mission
 * accomplished. Once the bar is full the switches repeat on each further step, while
 * missionCompleted_ holds the report to one.
 */
#include "game/mission/zones/DaagetoThePlayer.h"

#include <string>

#include "game/levels/TrafficBody.h"
#include "game/mission/Qor_GameHandler.h"
#include "game/mission/zones/FillZone.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/runtime.h"

namespace wh {

void DaagetoThePlayer::activated() {
    // Activating again empties the bar but does not clear missionCompleted_, so a second fill
    // repeats the switches without a second report.
    if (Image* bar = refs_.need(*this, Health, "Health")) bar->setFillAmount(0.0F);
}

void DaagetoThePlayer::triggerEnter(Collider& other) { logInfo(other.object().name()); }

// No tag test: any staying body counts, the vehicle and the on-foot character
// included, but not a passing traffic car.
void DaagetoThePlayer::triggerStay(Collider& other) {
    if (isTrafficBody(other.object())) return;
    if (!FillZone::waterStep(*this, refs_, Health, Paritcal_Scale, kFillRate)) return;
    for (std::size_t i = 0; i < Player.size(); ++i) {
        refs_.setActive(*this, Player[i], "Player[" + std::to_string(i) + "]", true);
    }
    refs_.setActive(*this, FirstPersonController, "FirstPersonController", false);
    if (missionCompleted_) return;
    if (Qor_GameHandler* game = refs_.need(*this, Qor_GameHandler::instance, "Qor_GameHandler::instance")) {
        // Set only once the handler is found; until then each full step tries again.
        missionCompleted_ = true;
        game->MissionAccomplishd();
    }
}

}  // namespace wh
