/*
 * Runs the hand-over from flying to walking: triggerStay() holds the character at the spawn point
 * and fills a bar for a "Player" body, and landed() does the switching once the bar is full.
 */
#include "game/mission/modes/FlyingModeLevelHandler.h"

#include <string>

#include "game/levels/TrafficBody.h"
#include "game/mission/zones/FillZone.h"
#include "platform/physics.h"
#include "platform/runtime.h"

namespace wh {

void FlyingModeLevelHandler::triggerStay(Collider& other) {
    // Before the tag test: any staying body keeps the character on the spawn
    // point, a passing traffic car aside.
    if (isTrafficBody(other.object())) return;
    if (SceneObject* spawn = refs_.need(*this, SpaewnPoint, "SpaewnPoint")) {
        if (SceneObject* pos = refs_.need(*this, FirstPersonPos, "FirstPersonPos")) {
            pos->transform().setPosition(spawn->transform().position());
        }
        // Position goes to FirstPersonPos and rotation to FirstPersonController, each checked
        // alone so that one missing reference does not stop the other.
        if (SceneObject* character = refs_.need(*this, FirstPersonController, "FirstPersonController")) {
            character->transform().setRotation(spawn->transform().rotation());
        }
    }
    if (!other.object().hasTag("Player")) return;
    Image* bar = refs_.need(*this, ParkingPoint, "ParkingPoint");
    // Each call adds 0.2 times the smoothed frame time, so 0.02 seconds adds 0.004. A null bar
    // never lands, which is why landed() can use ParkingPoint unchecked.
    if (bar != nullptr && FillZone::grow(*bar, kFillRate * runtime().time().smoothFrameSeconds())) landed(other);
}

void FlyingModeLevelHandler::landed(Collider& other) {
    ParkingPoint->setFillAmount(0.0F);
    refs_.setActive(*this, Cube, "Cube", true);
    other.object().setActive(false);
    refs_.setActive(*this, FirstPersonController, "FirstPersonController", true);
    refs_.setActive(*this, GameController, "GameController", false);
    object().setActive(false);
    for (std::size_t i = 0; i < Cameras.size(); ++i) {
        refs_.setActive(*this, Cameras[i], "Cameras[" + std::to_string(i) + "]", false);
    }
}

}  // namespace wh
