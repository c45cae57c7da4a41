#include "game/mission/modes/Check_Data.h"

#include "game/mission/modes/FreeModeCoinHandler.h"
#include "game/progress/Qor_SecretData.h"
#include "platform/physics.h"

namespace wh {

void Check_Data::operations(OperationList<Check_Data>& op) { op("EnableTheObject", &Check_Data::EnableTheObject); }

void Check_Data::triggerEnter(Collider& other) {
    if (!other.object().hasTag("Player")) return;
    object().setActive(false);
    // The effect shows where the taker is, not where the coin was.
    refs_.spawn(*this, Particle, "Particle", other.transform().position(), identityRotation());
    if (FreeModeCoinHandler* counter =
            refs_.need(*this, FreeModeCoinHandler::instance, "FreeModeCoinHandler::instance")) {
        counter->Coins = Qor_SecretData::Add(counter->Coins, 1);
    }
    Qor_SecretData& data = Qor_SecretData::Instance();
    data.Coins(Qor_SecretData::Add(data.Coins(), kCoinValue));
}

// Delayed calls keep running while the object is inactive, so the coin comes back.
void Check_Data::deactivated() { callAfter("EnableTheObject", kRespawnSeconds); }

void Check_Data::EnableTheObject() { object().setActive(true); }

}  // namespace wh
