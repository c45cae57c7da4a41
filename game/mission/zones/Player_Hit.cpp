/*
 * Turns parking in a bay into a change from driving to walking. While the player's vehicle stands
 * inside, triggerStay fills the bar and applies the parking drag; a full bar leads to parked,
 * which covers the screen, places the walker and switches the vehicle off. After kCoverSeconds,
 * Wait swaps the remaining objects and lifts the cover.
 */
#include "game/mission/zones/Player_Hit.h"

#include "game/mission/zones/BayFootprint.h"
#include "game/mission/zones/FillZone.h"
#include "platform/physics.h"
#include "platform/runtime.h"
#include "platform/vehicle.h"

namespace wh {

// callAfter in parked asks for this operation by the same name, so the two strings must match.
void Player_Hit::operations(OperationList<Player_Hit>& op) { op("Wait", &Player_Hit::Wait); }

void Player_Hit::triggerStay(Collider& other) {
    if (!other.object().hasTag("Player")) return;
    // Only a vehicle that stands inside the markings is parked.
    const Collider* bay = object().find<Collider>();
    const RigidBody* standing = other.object().findAbove<RigidBody>();
    const Physics* world = runtime().physics();
    // The footprint is tested only when bay, body and world are all found; otherwise the tag alone
    // lets the bar fill.
    if (bay != nullptr && standing != nullptr && world != nullptr && !standsInside(*bay, *standing, *world)) return;
    Image* bar = refs_.need(*this, Fill_Image, "Fill_Image");
    const bool full = bar != nullptr && FillZone::grow(*bar, kFillRate * runtime().time().stepSeconds());
    if (auto* body = other.object().findAbove<RigidBody>()) {
        body->setLinearDrag(kParkingDrag);
    } else {
        refs_.report(*this, "RigidBody of " + other.object().path(), "is missing; no drag set");
    }
    if (full) parked(other);
}

void Player_Hit::parked(Collider& other) {
    // Used without a check because full is true only when the bar was found. Emptying it makes
    // another parking start from zero.
    Fill_Image->setFillAmount(0.0F);
    refs_.setActive(*this, Black_Screen, "Black_Screen", true);
    SceneObject* onFoot = refs_.need(*this, first_person, "first_person");
    SceneObject* spawn = refs_.need(*this, spawn_point, "spawn_point");
    // The walker is moved only when both ends are known, and before Wait switches
    // First_Person_Data on.
    if (onFoot != nullptr && spawn != nullptr) {
        onFoot->transform().setPosition(spawn->transform().position());
        onFoot->transform().setRotation(spawn->transform().rotation());
    }
    if (auto* vehicle = other.object().findAbove<VehicleController>()) {
        vehicle->object().setActive(false);
    } else {
        refs_.report(*this, "VehicleController of " + other.object().path(), "is missing; no vehicle switched off");
    }
    callAfter("Wait", kCoverSeconds);
}

void Player_Hit::Wait() {
    refs_.setActive(*this, Car_Data, "Car_Data", false);
    refs_.setActive(*this, First_Person_Data, "First_Person_Data", true);
    refs_.setActive(*this, Parking_Point, "Parking_Point", false);
    refs_.setActive(*this, Car_Camera, "Car_Camera", false);
    refs_.setActive(*this, Indicators, "Indicators", false);
    refs_.setActive(*this, Black_Screen, "Black_Screen", false);
    refs_.setActive(*this, Partical, "Partical", true);
    refs_.setActive(*this, Box, "Box", true);
}

}  // namespace wh
